#!/usr/bin/python3
"""Local stand-in for the web portal's HTTP side, for the tests.

POST /upload   multipart/form-data (or url-encoded) with the text fields
               "project_keyno", "tabno", "filename" (only when a file was put
               on the FTP side) and "omschrijving". The file is moved from
               FTPROOT/public_html/temp to DIR/documents/<id>/<filename>, the
               registration is kept in DIR/documents/<id>/upload.json, and the
               body of the answer is the new upload id. Ids increase and
               survive a restart (they follow the highest folder in DIR/documents).
GET /download?link_id=K-P-C
               K = document_key, P = project_key, C = contractor_id of a
               plivtor_documents row. Stamps `downloaded` with the current time
               and answers a page listing the row's documents; 404 when no row
               matches all three.
GET /file?link_id=K-P-C&id=N
               The uploaded file N, when the row of that link lists it.
GET /project?project_keyno=P
               The project page a subcontractor sees: the project's `memo`
               with every "~" turned back into "\\" (in <pre id="memo">) and
               one <li class="activity" data-akt-id=".."> per placed work
               package of plivtor_projectactivities (kode, description,
               quotation_date, contacts, documents). 404 while `memo` is empty.
POST /activity/download
               url-encoded or multipart fields project_keyno, akt_id,
               subcontractor_name, street, zip_code, city,
               contact_person_name, contact_person_telephone,
               contact_person_email: a subcontractor downloads a placed work
               package. Inserts one plivtor_internet_quotations row copying
               kode, bijlagen, documents and quotation_text (into `invoice`),
               download_date today as "Y-M-D" without leading zeros; answers
               the new keyveld. 404 when the work package is not placed.
GET /activity/file?project_keyno=P&akt_id=A&id=N
               The uploaded file N when N is listed in that work package's
               `documents` (ids each followed by ","), else 404.

Test controls, carried by the request itself so parallel tests do not meet:
an upload whose "filename" (with or without its "<project>-<tab>-" prefix) or
"omschrijving" starts with "__http_error_<status>" answers that status; one
starting with "__not_a_number" answers 200 with the body "geen nummer".
Either way the file stays in the temp folder, as after a failed registration.

Usage: portal_server.py --dir DIR --ftp-root FTPROOT   (until SIGTERM/SIGINT)
Database from VORPLANDO_DB_HOST, _PORT, _SOCKET (preferred), _NAME, _USER,
_PASSWORD; one connection per request, so a restarted server is no problem.
"""

import argparse
import datetime
import email.parser
import email.policy
import html
import json
import os
import re
import shutil
import signal
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import pymysql

HOST = "127.0.0.1"
MAX_FORM = 1 << 20
LINK = re.compile(r"(\d{1,10})-(\d{1,10})-(\d{0,20})")
NUMBER = re.compile(r"\d{1,10}")
DOWNLOAD_FIELDS = ("subcontractor_name", "street", "zip_code", "city", "contact_person_name",
                   "contact_person_telephone", "contact_person_email")


def write_env(folder, values):
    tmp = os.path.join(folder, "env.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        for key, value in values.items():
            f.write(f"{key}={value}\n")
    os.replace(tmp, os.path.join(folder, "env"))


def remove_env(folder):
    """An env file left from an earlier run must not be taken for this one."""
    for name in ("env", "env.tmp"):
        try:
            os.remove(os.path.join(folder, name))
        except FileNotFoundError:
            pass


def write_atomic(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def safe_name(name):
    """A name that stays inside its folder: no separators, "..", controls."""
    return (name not in ("", ".") and "/" not in name and "\\" not in name
            and ".." not in name and not any(ord(c) < 32 or ord(c) == 127 for c in name))


def connect():
    env = os.environ
    options = dict(database=env.get("VORPLANDO_DB_NAME", ""),
                   user=env.get("VORPLANDO_DB_USER", ""),
                   password=env.get("VORPLANDO_DB_PASSWORD", ""),
                   charset="utf8mb4", autocommit=True, connect_timeout=10)
    if env.get("VORPLANDO_DB_SOCKET"):
        options["unix_socket"] = env["VORPLANDO_DB_SOCKET"]
    else:
        options["host"] = env.get("VORPLANDO_DB_HOST", "127.0.0.1")
        options["port"] = int(env.get("VORPLANDO_DB_PORT") or 3306)
    return pymysql.connect(**options)


def parse_form(content_type, body):
    """Text fields of a multipart/form-data or url-encoded body, or None."""
    if content_type.lower().startswith("application/x-www-form-urlencoded"):
        pairs = urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
        return dict(pairs)
    if not content_type.lower().startswith("multipart/form-data"):
        return None
    head = f"Content-Type: {content_type}\r\nMIME-Version: 1.0\r\n\r\n".encode("latin-1")
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
    if not message.is_multipart():
        return None
    fields = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if name is not None:
            payload = part.get_payload(decode=True) or b""
            fields[name] = payload.decode(part.get_content_charset() or "utf-8", "replace")
    return fields


class Portal:
    def __init__(self, folder, ftp_root):
        self.folder = folder
        self.temp = os.path.join(ftp_root, "public_html", "temp")
        self.documents = os.path.join(folder, "documents")
        os.makedirs(self.documents, exist_ok=True)
        self.lock = threading.Lock()

    def register(self, fields):
        """(status, body) for one upload registration."""
        filename = fields.get("filename")
        if filename is not None and not safe_name(filename):
            return 400, "ongeldige bestandsnaam"
        with self.lock:
            if filename is not None and not os.path.isfile(os.path.join(self.temp, filename)):
                return 404, "bestand niet gevonden"
            # The folders are the register: the next id follows the highest one.
            upload_id = max((int(n) for n in os.listdir(self.documents) if n.isdigit()), default=0) + 1
            target = os.path.join(self.documents, str(upload_id))
            os.makedirs(target)
            if filename is not None:
                shutil.move(os.path.join(self.temp, filename), os.path.join(target, filename))
            record = {key: fields.get(key) for key in
                      ("project_keyno", "tabno", "filename", "omschrijving")}
            write_atomic(os.path.join(target, "upload.json"), json.dumps(record, ensure_ascii=False))
        return 200, str(upload_id)

    def uploaded(self, upload_id):
        """The registration of an upload id, or None."""
        try:
            with open(os.path.join(self.documents, upload_id, "upload.json"), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None


def test_control(fields):
    """The (status, body) a test asks for through the form, or None."""
    prefix = f"{fields.get('project_keyno', '')}-{fields.get('tabno', '')}-"
    for value in (fields.get("filename"), fields.get("omschrijving")):
        if value is None:
            continue
        for text in (value, value[len(prefix):] if value.startswith(prefix) else value):
            m = re.match(r"__http_error_(\d{3})", text)
            if m and 200 <= int(m.group(1)) <= 599:
                return int(m.group(1)), f"testfout {m.group(1)}"
            if text.startswith("__not_a_number"):
                return 200, "geen nummer"
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VorplandoPortal/1"
    portal: Portal = None

    def log_request(self, code="-", size="-"):
        pass  # only errors go to stderr

    def answer(self, status, body, content_type="text/plain; charset=utf-8", extra=None):
        data = body if isinstance(body, bytes) else body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for key, value in (extra or {}).items():
            self.send_header(key, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        if path not in ("/upload", "/activity/download"):
            return self.answer(404, "niet gevonden")
        length = self.headers.get("Content-Length")
        if length is None or not length.isdigit():
            return self.answer(411, "lengte ontbreekt")
        if int(length) > MAX_FORM:
            self.close_connection = True
            return self.answer(413, "te groot")
        body = self.rfile.read(int(length))
        fields = parse_form(self.headers.get("Content-Type", ""), body)
        if fields is None:
            return self.answer(400, "geen formulier")
        if path == "/activity/download":
            return self.activity_download(fields)
        control = test_control(fields)
        if control:
            return self.answer(*control)
        if "project_keyno" not in fields or "tabno" not in fields:
            return self.answer(400, "project_keyno of tabno ontbreekt")
        try:
            self.answer(*self.portal.register(fields))
        except OSError as e:
            self.answer(500, f"opslagfout: {e}")

    def link_row(self, query):
        """The plivtor_documents row of the link in the query, or None."""
        m = LINK.fullmatch(query.get("link_id", [""])[0])
        if not m:
            return None
        key, project, company = m.groups()
        with connect() as db, db.cursor() as cursor:
            cursor.execute("SELECT document_key, documents FROM plivtor_documents"
                           " WHERE document_key = %s AND project_key = %s AND contractor_id = %s",
                           (int(key), int(project), company))
            return cursor.fetchone()

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if url.path == "/project":
            return self.project_page(query)
        if url.path == "/activity/file":
            return self.activity_file(query)
        if url.path not in ("/download", "/file"):
            return self.answer(404, "niet gevonden")
        try:
            row = self.link_row(query)
            if row and url.path == "/download":
                with connect() as db, db.cursor() as cursor:
                    now = datetime.datetime.now().replace(microsecond=0)
                    cursor.execute("UPDATE plivtor_documents SET downloaded = %s"
                                   " WHERE document_key = %s", (now, row[0]))
        except pymysql.MySQLError as e:
            return self.answer(500, f"databasefout: {e}")
        if not row:
            return self.answer(404, "onbekende downloadlink")
        ids = [i for i in (row[1] or "").split("-") if i.isdigit()]
        link = query["link_id"][0]
        if url.path == "/file":
            return self.send_file(query.get("id", [""])[0], ids)
        items = []
        for upload_id in ids:
            record = self.portal.uploaded(upload_id) or {}
            label = html.escape(record.get("omschrijving") or record.get("filename") or upload_id)
            if record.get("filename"):
                href = html.escape(f"/file?link_id={link}&id={upload_id}")
                items.append(f'<li><a href="{href}">{label}</a></li>')
            else:
                items.append(f"<li>{label}</li>")
        page = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Downloads</title>"
                "</head><body><h1>Downloads</h1><ul>" + "".join(items) + "</ul></body></html>")
        self.answer(200, page, "text/html; charset=utf-8")

    def activity_download(self, fields):
        project, akt_id = fields.get("project_keyno", ""), fields.get("akt_id", "")
        if not NUMBER.fullmatch(project) or not NUMBER.fullmatch(akt_id):
            return self.answer(400, "project_keyno of akt_id ongeldig")
        today = datetime.date.today()
        try:
            with connect() as db, db.cursor() as cursor:
                cursor.execute("SELECT kode, bijlagen, documents, quotation_text"
                               " FROM plivtor_projectactivities"
                               " WHERE project_keyno = %s AND akt_id = %s",
                               (int(project), int(akt_id)))
                placed = cursor.fetchone()
                if not placed:
                    return self.answer(404, "werkpakket staat niet op de portal")
                values = [fields.get(name, "") for name in DOWNLOAD_FIELDS]
                cursor.execute(
                    "INSERT INTO plivtor_internet_quotations (project_keyno, act_id, kode,"
                    " subcontractor_name, street, zip_code, city, contact_person_name,"
                    " contact_person_telephone, contact_person_email, bijlagen,"
                    " download_date, invoice, documents)"
                    " VALUES (%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s)",
                    [int(project), int(akt_id), placed[0], *values, placed[1],
                     f"{today.year}-{today.month}-{today.day}", placed[3], placed[2]])
                return self.answer(200, str(cursor.lastrowid))
        except pymysql.MySQLError as e:
            return self.answer(500, f"databasefout: {e}")

    def activity_row(self, query, columns):
        project = query.get("project_keyno", [""])[0]
        akt_id = query.get("akt_id", [""])[0]
        if not NUMBER.fullmatch(project) or not NUMBER.fullmatch(akt_id):
            return None
        with connect() as db, db.cursor() as cursor:
            cursor.execute(f"SELECT {columns} FROM plivtor_projectactivities"
                           " WHERE project_keyno = %s AND akt_id = %s",
                           (int(project), int(akt_id)))
            return cursor.fetchone()

    def activity_file(self, query):
        try:
            row = self.activity_row(query, "documents")
        except pymysql.MySQLError as e:
            return self.answer(500, f"databasefout: {e}")
        if not row:
            return self.answer(404, "werkpakket staat niet op de portal")
        ids = [i for i in (row[0] or "").split(",") if i.isdigit()]
        return self.send_file(query.get("id", [""])[0], ids)

    def project_page(self, query):
        project = query.get("project_keyno", [""])[0]
        if not NUMBER.fullmatch(project):
            return self.answer(404, "onbekend project")
        try:
            with connect() as db, db.cursor() as cursor:
                cursor.execute("SELECT project_name, memo FROM plivtor_projects"
                               " WHERE project_keyno = %s", (int(project),))
                head = cursor.fetchone()
                cursor.execute("SELECT akt_id, kode, description, quotation_date, contact_name,"
                               " contact_phone, contact_email, documents"
                               " FROM plivtor_projectactivities WHERE project_keyno = %s"
                               " ORDER BY akt_id", (int(project),))
                activities = cursor.fetchall()
        except pymysql.MySQLError as e:
            return self.answer(500, f"databasefout: {e}")
        if not head or not (head[1] or "").strip():
            return self.answer(404, "project staat niet op de portal")
        memo = head[1].replace("~", "\\")
        items = []
        for akt_id, kode, description, date, name, phone, mail, documents in activities:
            fields = [("kode", kode), ("description", description),
                      ("quotation_date", date.isoformat() if date else ""),
                      ("contact_name", name), ("contact_phone", phone),
                      ("contact_email", mail), ("documents", documents)]
            spans = "".join(f'<span class="{key}">{html.escape(str(value or ""))}</span>'
                            for key, value in fields)
            items.append(f'<li class="activity" data-akt-id="{akt_id}">{spans}</li>')
        page = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>"
                + html.escape(head[0] or "") + "</title></head><body><h1>"
                + html.escape(head[0] or "") + "</h1><pre id=\"memo\">" + html.escape(memo)
                + "</pre><ul>" + "".join(items) + "</ul></body></html>")
        self.answer(200, page, "text/html; charset=utf-8")

    def send_file(self, upload_id, ids):
        record = self.portal.uploaded(upload_id) if upload_id in ids else None
        if not record or not record.get("filename"):
            return self.answer(404, "bestand niet gevonden")
        path = os.path.join(self.portal.documents, upload_id, record["filename"])
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return self.answer(404, "bestand niet gevonden")
        disposition = "attachment; filename*=UTF-8''" + urllib.parse.quote(record["filename"])
        self.answer(200, data, "application/octet-stream", {"Content-Disposition": disposition})


def main():
    parser = argparse.ArgumentParser(description="Local web portal stand-in for the tests")
    parser.add_argument("--dir", required=True, help="data folder (made when missing)")
    parser.add_argument("--ftp-root", required=True, help="root folder of the FTP server")
    args = parser.parse_args()
    folder = os.path.abspath(args.dir)
    os.makedirs(folder, exist_ok=True)
    remove_env(folder)
    Handler.portal = Portal(folder, os.path.abspath(args.ftp_root))

    server = ThreadingHTTPServer((HOST, 0), Handler)
    server.daemon_threads = True
    stop = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stop.set())
    thread = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2})
    thread.start()
    write_env(folder, {
        "VORPLANDO_PORTAL_URL": f"http://{HOST}:{server.server_address[1]}",
        "VORPLANDO_TEST_PORTAL_DIR": folder,
    })
    while not stop.wait(1):
        pass
    server.shutdown()
    thread.join()
    server.server_close()
    remove_env(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
