# A hostile server: every request gets 200 and an endless body with no length; /slow paths
# take the connection and never answer; /big announces 2 GB.
import socket, threading
def serve(conn):
    try:
        req = conn.recv(4096)
        path = req.split(b' ')[1] if b' ' in req else b'/'
        if b'slow' in path:
            threading.Event().wait(600); return
        if b'big' in path:
            conn.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n')
        else:
            conn.sendall(b'HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n')
        chunk = b'\0' * 65536
        while True: conn.sendall(chunk)
    except Exception: pass
    finally: conn.close()
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', 8765)); s.listen(64)
while True:
    c, _ = s.accept(); threading.Thread(target=serve, args=(c,), daemon=True).start()
