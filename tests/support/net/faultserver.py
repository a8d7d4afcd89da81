#!/usr/bin/env python3
"""A small HTTP/1.1 server for network tests that misbehaves on request.

Listens on 127.0.0.1 only. Usage:

    faultserver.py --port 0 --log FILE

prints "PORT <n>" on stdout once it listens, writes one JSON line per request
to FILE (connection id, method, target, headers, body size and SHA-256, how the
response ended) and exits when its stdin closes, so a test that dies takes the
server with it. See README.md beside it for the paths it serves.
"""

import argparse
import asyncio
import hashlib
import json
import os
import sys
import urllib.parse

MAX_STALL_SECS = 120

REASONS = {
    100: "Continue", 200: "OK", 206: "Partial Content", 301: "Moved Permanently",
    302: "Found", 303: "See Other", 307: "Temporary Redirect", 308: "Permanent Redirect",
    400: "Bad Request", 404: "Not Found", 416: "Range Not Satisfiable",
    500: "Internal Server Error",
    503: "Service Unavailable",
}


def pattern(size, offset=0):
    """The body of /bytes: byte i is (i * 7 + 3) % 251, reproducible by tests."""
    return bytes(((i * 7 + 3) % 251) for i in range(offset, offset + size))


class Request:
    def __init__(self, method, target, version, headers, body):
        self.method = method
        self.target = target
        self.version = version
        self.headers = headers  # list of (name, value) as received
        self.body = body
        parts = urllib.parse.urlsplit(target)
        self.path = parts.path
        self.query = urllib.parse.parse_qs(parts.query, keep_blank_values=True)

    def header(self, name):
        for key, value in self.headers:
            if key.lower() == name.lower():
                return value
        return None

    def arg(self, name, default=None):
        values = self.query.get(name)
        return values[0] if values else default

    def int_arg(self, name, default=0):
        try:
            return int(self.arg(name, default))
        except (TypeError, ValueError):
            return default


class Server:
    def __init__(self, log_path):
        self.log = open(log_path, "a", encoding="utf-8") if log_path else None
        self.next_connection = 0
        self.counters = {}  # key -> number of requests seen (for nth / times)

    def write_log(self, entry):
        if self.log:
            self.log.write(json.dumps(entry) + "\n")
            self.log.flush()

    def count(self, name, key):
        k = (name, key)
        self.counters[k] = self.counters.get(k, 0) + 1
        return self.counters[k]

    async def handle(self, reader, writer):
        self.next_connection += 1
        conn = self.next_connection
        try:
            while True:
                request = await self.read_request(reader, writer)
                if request is None:
                    break
                entry = {
                    "connection": conn,
                    "method": request.method,
                    "target": request.target,
                    "headers": request.headers,
                    "body_size": len(request.body),
                    "body_sha256": hashlib.sha256(request.body).hexdigest(),
                }
                try:
                    if not await self.hold(request, reader, entry):
                        raise ConnectionResetError("client closed while held")
                    keep = await self.respond(request, writer)
                    entry["end"] = "complete" if keep is not None else "closed"
                    if keep == "dropped":
                        entry["end"] = "dropped"
                except (ConnectionError, asyncio.IncompleteReadError):
                    entry["end"] = "client-closed"
                    keep = None
                self.write_log(entry)
                if keep is not True:
                    break
        except (ConnectionError, asyncio.IncompleteReadError, ValueError):
            pass
        finally:
            try:
                writer.close()
                await writer.wait_closed()
            except (ConnectionError, OSError):
                pass

    async def read_request(self, reader, writer):
        try:
            head = await reader.readuntil(b"\r\n\r\n")
        except asyncio.IncompleteReadError:
            return None
        except asyncio.LimitOverrunError:
            raise ValueError("header block too large")
        lines = head.decode("latin-1").split("\r\n")
        method, target, version = lines[0].split(" ", 2)
        headers = []
        for line in lines[1:]:
            if not line:
                continue
            name, _, value = line.partition(":")
            headers.append([name.strip(), value.strip()])
        request = Request(method, target, version, headers, b"")
        if (request.header("Expect") or "").lower() == "100-continue":
            writer.write(b"HTTP/1.1 100 Continue\r\n\r\n")
            await writer.drain()
        if (request.header("Transfer-Encoding") or "").lower() == "chunked":
            body = bytearray()
            while True:
                size_line = await reader.readuntil(b"\r\n")
                size = int(size_line.split(b";")[0].strip(), 16)
                if size == 0:
                    await reader.readuntil(b"\r\n")
                    break
                body += await reader.readexactly(size)
                await reader.readexactly(2)
            request.body = bytes(body)
        else:
            length = int(request.header("Content-Length") or 0)
            request.body = await reader.readexactly(length) if length else b""
        return request

    async def hold(self, request, reader, entry):
        """wait=S on any path: say so in the log, then hold the answer S seconds.

        Returns False as soon as the client hangs up meanwhile.
        """
        secs = min(float(request.arg("wait", 0) or 0), MAX_STALL_SECS)
        if secs <= 0:
            return True
        self.write_log(dict(entry, end="waiting"))
        loop = asyncio.get_running_loop()
        deadline = loop.time() + secs
        while loop.time() < deadline:
            if reader.at_eof() or reader.exception() is not None:
                return False
            await asyncio.sleep(0.05)
        return True

    @staticmethod
    def head(code, headers):
        text = "HTTP/1.1 %d %s\r\n" % (code, REASONS.get(code, "Status"))
        for name, value in headers:
            text += "%s: %s\r\n" % (name, value)
        return (text + "\r\n").encode("latin-1")

    async def send(self, writer, request, code, body, extra=()):
        # Every answer carries the request's hdr=Name:Value items as given.
        headers = list(extra)
        for item in request.query.get("hdr", []):
            name, _, value = item.partition(":")
            headers.append([name, value])
        headers.append(["Content-Length", str(len(body))])
        writer.write(self.head(code, headers))
        if request.method != "HEAD":
            writer.write(body)
        await writer.drain()
        return True

    async def respond(self, request, writer):
        path = request.path
        if path == "/bytes":
            size = request.int_arg("size", 0)
            return await self.send(writer, request, 200, pattern(size))
        if path == "/chunked":
            # Chunks spread over secs seconds, no length announced.
            size = request.int_arg("size", 1000)
            secs = min(float(request.arg("secs", 0) or 0), MAX_STALL_SECS)
            count = max(1, request.int_arg("chunks", 10))
            writer.write(self.head(200, [["Transfer-Encoding", "chunked"]]))
            data = pattern(size)
            step = (size + count - 1) // count or 1
            for start in range(0, size, step):
                chunk = data[start:start + step]
                writer.write(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
                await writer.drain()
                if secs:
                    await asyncio.sleep(secs / count)
            writer.write(b"0\r\n\r\n")
            await writer.drain()
            return True
        if path == "/close":
            # Body ended by closing the connection, no length.
            size = request.int_arg("size", 1000)
            writer.write(self.head(200, [["Connection", "close"]]) + pattern(size))
            await writer.drain()
            return None
        if path == "/drop":
            # The first `times` requests of a key break off after `after` bytes.
            size = request.int_arg("size", 100000)
            after = request.int_arg("after", size // 2)
            times = request.int_arg("times", 1 << 30)
            seen = self.count("drop", request.arg("key", ""))
            if seen > times:
                return await self.send(writer, request, 200, pattern(size))
            writer.write(self.head(200, [["Content-Length", str(size)]]) + pattern(after))
            await writer.drain()
            self.abort(writer)
            return "dropped"
        if path == "/stall":
            size = request.int_arg("size", 1000)
            after = min(request.int_arg("after", 0), size)
            secs = min(float(request.arg("secs", 30) or 0), MAX_STALL_SECS)
            data = pattern(size)
            writer.write(self.head(200, [["Content-Length", str(size)]]) + data[:after])
            await writer.drain()
            await asyncio.sleep(secs)
            writer.write(data[after:])
            await writer.drain()
            return True
        if path == "/lie":
            # Announces `claim` bytes, sends `size`, then closes.
            size = request.int_arg("size", 1000)
            claim = request.int_arg("claim", size * 2)
            writer.write(self.head(200, [["Content-Length", str(claim)]]) + pattern(size))
            await writer.drain()
            return None
        if path == "/status":
            code = request.int_arg("code", 404)
            nth = request.int_arg("nth", 0)
            seen = self.count("status", request.arg("key", ""))
            if nth and seen != nth:
                return await self.send(writer, request, 200, b"ok\n")
            return await self.send(writer, request, code, b"status %d\n" % code)
        if path == "/redirect":
            code = request.int_arg("code", 302)
            if request.arg("loop"):
                location = request.target
            else:
                hops = request.int_arg("hops", 1)
                if hops <= 0:
                    return await self.echo(request, writer)
                location = "/redirect?code=%d&hops=%d" % (code, hops - 1)
                if hops == 1 and request.arg("to"):
                    location = request.arg("to")
            return await self.send(writer, request, code, b"", [["Location", location]])
        if path == "/range":
            return await self.ranged(request, writer)
        if path == "/echo":
            return await self.echo(request, writer)
        if path == "/multipart":
            return await self.multipart(request, writer)
        return await self.send(writer, request, 404, b"not found\n")

    async def ranged(self, request, writer):
        """pattern(size) with byte ranges, and faults aimed at one range.

        A fault hits the first `times` GETs of key `key` whose range starts
        at `at` (any range when `at` is not given): drop (send `after` bytes
        then reset), code=X (status X), badrange (Content-Range one byte
        off), full (200 with the whole body). bare=1 ends header lines with
        a bare LF; redirect=1 answers 302 with Content-Length 0 pointing at
        the same URL with chunked=1 (a body without length).
        """
        size = request.int_arg("size", 1000)
        eol = "\n" if request.arg("bare") else "\r\n"
        if request.arg("redirect"):
            location = request.target.replace("redirect=1", "chunked=1")
            head = "HTTP/1.1 302 Found%sLocation: %s%sContent-Length: 0%s%s" % (
                eol, location, eol, eol, eol)
            writer.write(head.encode("latin-1"))
            await writer.drain()
            return True
        data = pattern(size)
        start, end = 0, size - 1
        spec = request.header("Range")
        ranged = False
        if spec and spec.startswith("bytes="):
            first, _, last = spec[6:].partition("-")
            try:
                start = int(first)
                end = int(last) if last else size - 1
                ranged = True
            except ValueError:
                pass
        fault = request.arg("fault")
        if fault and request.method == "GET":
            at = request.arg("at")
            if at is None or (ranged and int(at) == start):
                seen = self.count("range", request.arg("key", ""))
                if seen > request.int_arg("times", 1 << 30):
                    fault = None
            else:
                fault = None
        else:
            fault = None
        code = 206 if ranged else 200
        headers = [["Accept-Ranges", "bytes"]]
        if fault == "code":
            code = request.int_arg("code", 503)
            body = b"status %d\n" % code
            headers = []
        elif fault == "full":
            code, body = 200, data
        else:
            if ranged and (start >= size or end < start):
                code, body, headers = 416, b"", [["Content-Range", "bytes */%d" % size]]
            else:
                end = min(end, size - 1)
                body = data[start:end + 1]
                if ranged:
                    shift = 1 if fault == "badrange" else 0
                    headers.append(["Content-Range", "bytes %d-%d/%d" % (
                        start + shift, end + shift, size)])
        if request.arg("chunked"):
            head = "HTTP/1.1 %d %s%sTransfer-Encoding: chunked%s%s" % (
                code, REASONS.get(code, "Status"), eol, eol, eol)
            writer.write(head.encode("latin-1"))
            if request.method != "HEAD":
                writer.write(b"%x\r\n" % len(body) + body + b"\r\n0\r\n\r\n")
            await writer.drain()
            return True
        head = "HTTP/1.1 %d %s%s" % (code, REASONS.get(code, "Status"), eol)
        for item in request.query.get("hdr", []):
            name, _, value = item.partition(":")
            headers.append([name, value])
        for name, value in headers + [["Content-Length", str(len(body))]]:
            head += "%s: %s%s" % (name, value, eol)
        head += eol
        writer.write(head.encode("latin-1"))
        if request.method != "HEAD":
            if fault == "drop":
                writer.write(body[:request.int_arg("after", len(body) // 2)])
                await writer.drain()
                self.abort(writer)
                return "dropped"
            writer.write(body)
        await writer.drain()
        return True

    async def echo(self, request, writer):
        body = {
            "method": request.method,
            "target": request.target,
            "headers": request.headers,
            "body_size": len(request.body),
            "body_sha256": hashlib.sha256(request.body).hexdigest(),
            "body": request.body.decode("utf-8", "replace"),
        }
        data = json.dumps(body).encode("utf-8")
        return await self.send(writer, request, 200, data, [["Content-Type", "application/json"]])

    async def multipart(self, request, writer):
        content_type = request.header("Content-Type") or ""
        boundary = None
        for item in content_type.split(";"):
            key, _, value = item.strip().partition("=")
            if key.lower() == "boundary":
                boundary = value.strip('"')
        parts = []
        if boundary:
            delimiter = b"--" + boundary.encode("latin-1")
            for chunk in request.body.split(delimiter)[1:]:
                if chunk.startswith(b"--"):
                    break
                head, _, content = chunk[2:].partition(b"\r\n\r\n")
                if content.endswith(b"\r\n"):
                    content = content[:-2]
                name = filename = None
                for line in head.decode("latin-1").split("\r\n"):
                    key, _, value = line.partition(":")
                    if key.strip().lower() != "content-disposition":
                        continue
                    for param in value.split(";"):
                        pkey, _, pvalue = param.strip().partition("=")
                        if pkey == "name":
                            name = pvalue.strip('"')
                        elif pkey == "filename":
                            filename = pvalue.strip('"')
                parts.append({
                    "name": name,
                    "filename": filename,
                    "size": len(content),
                    "sha256": hashlib.sha256(content).hexdigest(),
                    "text": content.decode("utf-8", "replace") if filename is None else None,
                })
        body = json.dumps({"method": request.method, "body_size": len(request.body),
                           "parts": parts}).encode("utf-8")
        return await self.send(writer, request, 200, body, [["Content-Type", "application/json"]])

    @staticmethod
    def abort(writer):
        transport = writer.transport
        sock = transport.get_extra_info("socket")
        if sock is not None:
            import socket
            import struct
            # RST instead of FIN: the client sees a broken transfer at once.
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        transport.abort()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--log", default="")
    args = parser.parse_args()
    server = Server(args.log)
    listener = await asyncio.start_server(server.handle, "127.0.0.1", args.port,
                                          limit=1 << 20)
    port = listener.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)

    loop = asyncio.get_running_loop()
    stdin_closed = loop.create_future()

    def on_stdin():
        if not sys.stdin.buffer.read1(4096):
            loop.remove_reader(sys.stdin.fileno())
            if not stdin_closed.done():
                stdin_closed.set_result(None)

    loop.add_reader(sys.stdin.fileno(), on_stdin)
    async with listener:
        await stdin_closed
    # Stalled answers may still be sleeping; end at once and quietly.
    if server.log:
        server.log.flush()
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    asyncio.run(main())
