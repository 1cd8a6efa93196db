#!/bin/sh
# Packs one scene text as the protected archive of the game: pack_scene.sh TOOL ARCHIVE TEXT
set -e
exec "$1" pack "$2" --kind scene --watermark scene < "$3"
