#!/bin/sh
# Packs one text of the game as its protected archive:
#   pack_content.sh TOOL ARCHIVE TEXT KIND [WATERMARK]
set -e
if [ -n "$5" ]; then
  exec "$1" pack "$2" --kind "$4" --watermark "$5" < "$3"
fi
exec "$1" pack "$2" --kind "$4" < "$3"
