#!/usr/bin/python3
"""Proves the local test servers behave as the program's tests rely on.

Runs against the servers that tools/test started (their env files exported),
with independent clients: smtplib, ftplib, http.client and pymysql. Rows,
files and mails carry names unique to this run, since other tests use the
same servers at the same time. The SMTP test controls (drop_next,
refuse_logins) act on every connection, so this test must not share the
SMTP server with other tests while it runs.
"""

import email.message
import email.policy
import email.utils
import ftplib
import http.client
import io
import json
import os
import pathlib
import secrets
import signal
import smtplib
import ssl
import subprocess
import tempfile
import time
import unittest
import urllib.parse
import uuid

import pymysql

ENV = os.environ
SERVICES = pathlib.Path(__file__).resolve().parents[2] / "tools" / "services"
TIMEOUT = 30


def unique(prefix):
    return f"{prefix}-{uuid.uuid4().hex[:12]}"


# ---------------------------------------------------------------- SMTP

def smtp_connect(kind, host=None):
    """A connection to one listener, the server certificate verified."""
    host = host or ENV["VORPLANDO_TEST_SMTP_HOST"]
    port = int(ENV[f"VORPLANDO_TEST_SMTP_{kind.upper()}_PORT"])
    ctx = ssl.create_default_context(cafile=ENV["VORPLANDO_MAIL_CAFILE"])
    if kind == "tls":
        client = smtplib.SMTP_SSL(host, port, context=ctx, timeout=TIMEOUT)
    else:
        client = smtplib.SMTP(host, port, timeout=TIMEOUT)
    client.ehlo()
    if kind == "starttls":
        client.starttls(context=ctx)
        client.ehlo()
    return client


def smtp_login(client, password=None, mechanism="LOGIN", initial_response=False):
    """AUTH with one given mechanism (smtplib.login would pick its own)."""
    client.user = ENV["VORPLANDO_TEST_SMTP_USER"]
    client.password = ENV["VORPLANDO_TEST_SMTP_PASSWORD"] if password is None else password
    method = client.auth_login if mechanism == "LOGIN" else client.auth_plain
    client.auth(mechanism, method, initial_response_ok=initial_response)


def make_mail(label):
    msg = email.message.EmailMessage()
    msg["From"] = "Rig <rig@vorplando.test>"
    msg["To"] = "ontvanger@vorplando.test"
    msg["Subject"] = f"rig {label} {uuid.uuid4().hex}"
    msg["Message-ID"] = email.utils.make_msgid(domain="rig.vorplando.test")
    # A line that starts with a dot must survive the SMTP dot-stuffing.
    msg.set_content("Beste ontvanger,\n.punt aan het begin\nGroet, één test\n")
    return msg, msg.as_bytes(policy=email.policy.SMTP)


def received_mail(message_id):
    """(raw bytes, envelope) of the received mail with that Message-ID."""
    folder = pathlib.Path(ENV["VORPLANDO_TEST_SMTP_DIR"]) / "received"
    needle = message_id.encode("ascii")
    for meta in folder.glob("*.json"):
        raw = meta.with_suffix(".eml").read_bytes()
        if needle in raw:
            return raw, json.loads(meta.read_text(encoding="utf-8"))
    return None, None


class SmtpTest(unittest.TestCase):
    def send(self, client, label):
        msg, raw = make_mail(label)
        client.sendmail("rig@vorplando.test", ["ontvanger@vorplando.test"], raw)
        return msg, raw

    def test_each_listener_receives_mail_after_login(self):
        cases = [  # listener, host to connect to and verify, mechanism, initial response
            ("plain", None, "LOGIN", False),
            ("plain", None, "LOGIN", True),
            ("plain", None, "PLAIN", True),
            ("starttls", None, "LOGIN", False),
            ("tls", None, "LOGIN", False),
            ("tls", "localhost", "LOGIN", False),
        ]
        for kind, host, mechanism, initial in cases:
            with self.subTest(kind=kind, host=host, mechanism=mechanism, initial=initial):
                with smtp_connect(kind, host) as client:
                    smtp_login(client, mechanism=mechanism, initial_response=initial)
                    msg, raw = self.send(client, kind)
                got, meta = received_mail(msg["Message-ID"])
                self.assertEqual(got, raw)
                self.assertEqual(meta, {"mail_from": "rig@vorplando.test",
                                        "rcpt_tos": ["ontvanger@vorplando.test"],
                                        "port_kind": kind,
                                        "auth_user": ENV["VORPLANDO_TEST_SMTP_USER"]})

    def test_plain_listener_offers_no_starttls_and_notes_every_auth(self):
        log = pathlib.Path(ENV["VORPLANDO_TEST_SMTP_DIR"]) / "auth.log"
        cases = [  # listener, mechanism, whether the connection is encrypted at AUTH
            ("plain", "LOGIN", False),
            ("starttls", "LOGIN", True),
            ("tls", "PLAIN", True),
        ]
        for kind, mechanism, tls in cases:
            with self.subTest(kind=kind):
                before = len(log.read_text(encoding="utf-8").splitlines()) if log.exists() else 0
                with smtp_connect(kind) as client:
                    client.ehlo()
                    if kind == "plain":
                        self.assertFalse(client.has_extn("starttls"))
                    smtp_login(client, mechanism=mechanism)
                lines = log.read_text(encoding="utf-8").splitlines()[before:]
                self.assertEqual([json.loads(line) for line in lines],
                                 [{"port_kind": kind, "tls": tls, "mechanism": mechanism}])

    def test_afgewezen_is_refused_after_its_data_and_verbroken_is_reset(self):
        _, raw = make_mail("geweigerd")
        with smtp_connect("plain") as client:
            with self.assertRaises(smtplib.SMTPDataError) as caught:
                client.sendmail("rig@vorplando.test", ["afgewezen-rig@vorplando.test"], raw)
            self.assertEqual(caught.exception.smtp_code, 554)
        client = smtp_connect("plain")
        try:
            with self.assertRaises((smtplib.SMTPServerDisconnected, ConnectionResetError)):
                client.sendmail("rig@vorplando.test", ["verbroken-rig@vorplando.test"], raw)
        finally:
            client.close()

    def test_mail_without_login_is_accepted_where_no_tls_is_required(self):
        for kind in ("plain", "tls"):
            with self.subTest(kind=kind):
                with smtp_connect(kind) as client:
                    msg, _ = self.send(client, "anoniem")
                self.assertIsNone(received_mail(msg["Message-ID"])[1]["auth_user"])

    def test_wrong_password_is_refused_with_535(self):
        for kind in ("plain", "starttls", "tls"):
            with self.subTest(kind=kind), smtp_connect(kind) as client:
                with self.assertRaises(smtplib.SMTPAuthenticationError) as caught:
                    smtp_login(client, password="fout-" + uuid.uuid4().hex)
                self.assertEqual(caught.exception.smtp_code, 535)

    def test_starttls_listener_wants_tls_before_login_and_mail(self):
        port = int(ENV["VORPLANDO_TEST_SMTP_STARTTLS_PORT"])
        with smtplib.SMTP(ENV["VORPLANDO_TEST_SMTP_HOST"], port, timeout=TIMEOUT) as client:
            client.ehlo()
            self.assertTrue(client.has_extn("starttls"))
            with self.assertRaises(smtplib.SMTPAuthenticationError) as caught:
                smtp_login(client)
            self.assertEqual(caught.exception.smtp_code, 530)
            self.assertEqual(client.mail("rig@vorplando.test")[0], 530)

    def test_refuse_logins_refuses_the_right_password(self):
        control = pathlib.Path(ENV["VORPLANDO_TEST_SMTP_DIR"]) / "refuse_logins"
        control.touch()
        try:
            with smtp_connect("plain") as client:
                with self.assertRaises(smtplib.SMTPAuthenticationError) as caught:
                    smtp_login(client)
                self.assertEqual(caught.exception.smtp_code, 535)
        finally:
            control.unlink()
        with smtp_connect("plain") as client:
            smtp_login(client)

    def test_drop_next_drops_that_many_connections(self):
        control = pathlib.Path(ENV["VORPLANDO_TEST_SMTP_DIR"]) / "drop_next"
        for content, dropped in (("", 1), ("2", 2)):
            with self.subTest(content=content):
                control.write_text(content, encoding="ascii")
                try:
                    for _ in range(dropped):
                        with self.assertRaises(smtplib.SMTPServerDisconnected):
                            smtp_connect("plain")
                    self.assertFalse(control.exists())
                    with smtp_connect("plain") as client:
                        smtp_login(client)
                        msg, _ = self.send(client, "na drop")
                    self.assertIsNotNone(received_mail(msg["Message-ID"])[0])
                finally:
                    control.unlink(missing_ok=True)


# ---------------------------------------------------------------- FTP and portal

def ftp_connect():
    ftp = ftplib.FTP(timeout=TIMEOUT)
    ftp.connect(ENV["VORPLANDO_FTP_HOST"], int(ENV["VORPLANDO_FTP_PORT"]))
    ftp.login(ENV["VORPLANDO_FTP_USER"], ENV["VORPLANDO_FTP_PASSWORD"])
    ftp.set_pasv(True)
    ftp.cwd("/public_html/temp")
    return ftp


def ftp_put(name, data):
    with ftp_connect() as ftp:
        ftp.storbinary(f"STOR {name}", io.BytesIO(data))


def ftp_delete(name):
    with ftp_connect() as ftp:
        ftp.delete(name)


def post_upload(fields, url=None):
    """POST /upload as multipart/form-data; answers (status, body text)."""
    boundary = uuid.uuid4().hex
    body = b""
    for name, value in fields.items():
        body += (f"--{boundary}\r\nContent-Disposition: form-data; name=\"{name}\"\r\n\r\n"
                 f"{value}\r\n").encode("utf-8")
    body += f"--{boundary}--\r\n".encode("ascii")
    return request("POST", "/upload", body,
                   {"Content-Type": f"multipart/form-data; boundary={boundary}"}, url)


def request(method, path, body=None, headers=None, url=None):
    parts = urllib.parse.urlsplit(url or ENV["VORPLANDO_PORTAL_URL"])
    conn = http.client.HTTPConnection(parts.hostname, parts.port, timeout=TIMEOUT)
    try:
        conn.request(method, path, body, headers or {})
        answer = conn.getresponse()
        return answer.status, answer.read().decode("utf-8")
    finally:
        conn.close()


def db_connect():
    options = dict(database=ENV["VORPLANDO_DB_NAME"], user=ENV["VORPLANDO_DB_USER"],
                   password=ENV.get("VORPLANDO_DB_PASSWORD", ""), charset="utf8mb4",
                   autocommit=True)
    if ENV.get("VORPLANDO_DB_SOCKET"):
        options["unix_socket"] = ENV["VORPLANDO_DB_SOCKET"]
    else:
        options["host"] = ENV.get("VORPLANDO_DB_HOST", "127.0.0.1")
        options["port"] = int(ENV.get("VORPLANDO_DB_PORT") or 3306)
    return pymysql.connect(**options)


def temp_folder():
    return pathlib.Path(ENV["VORPLANDO_TEST_FTP_ROOT"]) / "public_html" / "temp"


class PortalTest(unittest.TestCase):
    def setUp(self):
        self.project = str(1_000_000 + secrets.randbelow(1_000_000_000))

    def test_ftp_user_has_full_rights_in_the_temp_folder(self):
        folder, name = unique("map"), unique("bestand") + ".txt"
        with ftp_connect() as ftp:
            ftp.mkd(folder)
            ftp.cwd(folder)
            ftp.storbinary(f"STOR {name}", io.BytesIO(b"eerste"))
            # Storing under an existing name after deleting it, as the uploader does.
            self.assertIn(name, [entry for entry, _ in ftp.mlsd()])
            ftp.delete(name)
            ftp.storbinary(f"STOR {name}", io.BytesIO(b"tweede"))
            ftp.rename(name, name + ".oud")
            self.assertEqual(ftp.nlst(), [name + ".oud"])
            ftp.delete(name + ".oud")
            ftp.cwd("..")
            ftp.rmd(folder)

    def test_upload_moves_the_file_and_answers_increasing_ids(self):
        name = f"{self.project}-3-{unique('tekening')}.pdf"
        data = secrets.token_bytes(3000)
        ftp_put(name, data)
        status, body = post_upload({"project_keyno": self.project, "tabno": "3",
                                    "filename": name, "omschrijving": "Tekening één"})
        self.assertEqual((status, body.isdigit()), (200, True), body)
        stored = pathlib.Path(ENV["VORPLANDO_TEST_PORTAL_DIR"]) / "documents" / body / name
        self.assertEqual(stored.read_bytes(), data)
        self.assertFalse((temp_folder() / name).exists())
        # A one-file tab without a file is registered from its fields alone.
        status, second = post_upload({"project_keyno": self.project, "tabno": "4",
                                      "omschrijving": "zonder bestand"})
        self.assertEqual(status, 200)
        self.assertGreater(int(second), int(body))

    def test_upload_refuses_bad_or_missing_files(self):
        cases = [
            (f"{self.project}-1-{unique('weg')}.pdf", 404),
            ("../" + unique("uit"), 400),
            ("..", 400),
            ("map/" + unique("x"), 400),
            ("map\\" + unique("x"), 400),
            ("a\x01b", 400),
            ("", 400),
        ]
        for filename, expected in cases:
            with self.subTest(filename=filename):
                status, _ = post_upload({"project_keyno": self.project, "tabno": "1",
                                         "filename": filename, "omschrijving": "x"})
                self.assertEqual(status, expected)

    def test_error_controls_answer_as_asked_and_keep_the_file(self):
        cases = [  # filename, omschrijving, status, body (None: any)
            ("__http_error_500.pdf", "x", 500, None),
            (f"{self.project}-2-__http_error_503.pdf", "x", 503, None),
            (None, "__http_error_502", 502, None),
            ("__not_a_number.pdf", "x", 200, "geen nummer"),
            (f"{self.project}-2-__not_a_number.pdf", "x", 200, "geen nummer"),
        ]
        for filename, description, status, body in cases:
            with self.subTest(filename=filename, omschrijving=description):
                fields = {"project_keyno": self.project, "tabno": "2", "omschrijving": description}
                if filename is not None:
                    fields["filename"] = filename
                got_status, got_body = post_upload(fields)
                self.assertEqual(got_status, status)
                if body is not None:
                    self.assertEqual(got_body, body)
        # A registration that failed leaves the stored file where it was.
        name = f"{self.project}-2-__not_a_number-{unique('x')}.pdf"
        ftp_put(name, b"blijft")
        self.addCleanup(ftp_delete, name)
        self.assertEqual(post_upload({"project_keyno": self.project, "tabno": "2",
                                      "filename": name, "omschrijving": "x"}),
                         (200, "geen nummer"))
        self.assertEqual((temp_folder() / name).read_bytes(), b"blijft")

    def test_ftp_controls_refuse_logins_refuse_a_named_store_and_throttle(self):
        control = pathlib.Path(ENV["VORPLANDO_TEST_FTP_DIR"])
        refused, slow, other = unique("weiger") + ".pdf", unique("traag") + ".pdf", unique("x")
        (control / "refuse_store").write_text(refused + "\n", encoding="utf-8")
        self.addCleanup((control / "refuse_store").unlink)
        (control / "throttle").write_text(f"65536 {slow}\n", encoding="utf-8")
        self.addCleanup((control / "throttle").unlink)
        with self.assertRaises(ftplib.error_perm) as caught:
            ftp_put(refused, b"niet bewaard")
        self.assertTrue(str(caught.exception).startswith("550"))
        self.assertFalse((temp_folder() / refused).exists())
        # Another name goes through at full speed; the named one at its rate.
        started = time.monotonic()
        ftp_put(other, b"\0" * 256 * 1024)
        self.addCleanup(ftp_delete, other)
        self.assertLess(time.monotonic() - started, 1.0)
        started = time.monotonic()
        ftp_put(slow, b"\0" * 256 * 1024)
        self.addCleanup(ftp_delete, slow)
        self.assertGreater(time.monotonic() - started, 1.5)
        self.assertEqual((temp_folder() / slow).stat().st_size, 256 * 1024)

        (control / "refuse_logins").touch()
        try:
            with self.assertRaises(ftplib.error_perm) as caught:
                ftp_connect()
            self.assertTrue(str(caught.exception).startswith("530"))
        finally:
            (control / "refuse_logins").unlink()
        ftp_connect().quit()

    def test_download_link_stamps_only_its_own_row(self):
        company = str(secrets.randbelow(10**9))
        with db_connect() as db, db.cursor() as cursor:
            cursor.execute("INSERT INTO plivtor_documents (project_key, contractor_id, documents,"
                           " row_id) VALUES (%s, %s, %s, %s)", (self.project, company, "", 17))
            key = cursor.lastrowid

        def downloaded():
            with db_connect() as db, db.cursor() as cursor:
                cursor.execute("SELECT downloaded FROM plivtor_documents WHERE document_key = %s",
                               (key,))
                return cursor.fetchone()[0]

        wrong = [f"{key}-{self.project}-{company}9", f"{key}-{int(self.project) + 1}-{company}",
                 f"{key}-{self.project}", f"{key}-{self.project}-{company}-1",
                 f"x{key}-{self.project}-{company}", ""]
        for link in wrong:
            with self.subTest(link=link):
                status, _ = request("GET", "/download?link_id=" + urllib.parse.quote(link))
                self.assertEqual(status, 404)
        self.assertEqual(request("GET", "/download")[0], 404)
        self.assertIsNone(downloaded())

        before = time.time()
        status, page = request("GET", f"/download?link_id={key}-{self.project}-{company}")
        self.assertEqual(status, 200)
        self.assertIn("<html", page)
        stamp = downloaded()
        self.assertIsNotNone(stamp)
        self.assertLess(abs(stamp.timestamp() - before), 120)


    def place(self, memo, activities):
        """A project row with memo and placed work packages; answers its key."""
        with db_connect() as db, db.cursor() as cursor:
            cursor.execute("INSERT INTO plivtor_projects (project_name, memo) VALUES (%s, %s)",
                           (unique("portalproject"), memo))
            project = cursor.lastrowid
            for akt_id, kode, documents, text in activities:
                cursor.execute("INSERT INTO plivtor_projectactivities (project_keyno, akt_id,"
                               " kode, description, quotation_text, quotation_date, documents,"
                               " bijlagen, contact_name, contact_phone, contact_email) VALUES"
                               " (%s, %s, %s, %s, %s, '2024-3-5', %s, ',1-2,', 'Jan <b>',"
                               " '010', 'j@x.nl')",
                               (project, akt_id, kode, f"werk {kode}", text, documents))
        self.addCleanup(self.forget, project)
        return project

    @staticmethod
    def forget(project):
        with db_connect() as db, db.cursor() as cursor:
            for table in ("plivtor_projectactivities", "plivtor_internet_quotations",
                          "plivtor_projects"):
                cursor.execute(f"DELETE FROM {table} WHERE project_keyno = %s", (project,))

    def test_project_page_shows_the_decoded_memo_and_the_placed_work_packages(self):
        project = self.place("{~rtf1 a~~b \"q\" <i>}", [(7, "21.1", "3,", "t"),
                                                      (9, "22.2", "", "u")])
        status, page = request("GET", f"/project?project_keyno={project}")
        self.assertEqual(status, 200)
        self.assertIn('<pre id="memo">{\\rtf1 a\\\\b &quot;q&quot; &lt;i&gt;}</pre>', page)
        self.assertIn('data-akt-id="7"><span class="kode">21.1</span>', page)
        self.assertIn('<span class="quotation_date">2024-03-05</span>', page)
        self.assertIn('<span class="contact_name">Jan &lt;b&gt;</span>', page)
        self.assertIn('data-akt-id="9"', page)
        with db_connect() as db, db.cursor() as cursor:
            cursor.execute("DELETE FROM plivtor_projectactivities WHERE project_keyno = %s"
                           " AND akt_id = 9", (project,))
        self.assertNotIn('data-akt-id="9"', request("GET", f"/project?project_keyno={project}")[1])
        # Without a description the project is not on the portal.
        empty = self.place("  ", [])
        for query in (f"project_keyno={empty}", "project_keyno=x", "project_keyno=", ""):
            with self.subTest(query=query):
                self.assertEqual(request("GET", "/project?" + query)[0], 404)

    def download(self, fields):
        body = urllib.parse.urlencode(fields).encode("utf-8")
        return request("POST", "/activity/download", body,
                       {"Content-Type": "application/x-www-form-urlencoded"})

    def test_download_of_a_work_package_inserts_one_portal_row(self):
        project = self.place("x", [(7, "21.1", "3,4,", "{~rtf1 tekst}")])
        fields = {"project_keyno": project, "akt_id": 7, "subcontractor_name": "Bouw 'B.V.'",
                  "street": "Straat 1", "zip_code": "1234 AB", "city": "Delft",
                  "contact_person_name": "Piet", "contact_person_telephone": "06",
                  "contact_person_email": "p@x.nl"}
        today = time.localtime()
        keys = []
        for _ in range(2):
            status, body = self.download(fields)
            self.assertEqual(status, 200, body)
            keys.append(int(body))
        self.assertLess(keys[0], keys[1])
        with db_connect() as db, db.cursor() as cursor:
            cursor.execute("SELECT project_keyno, act_id, kode, subcontractor_name, street,"
                           " zip_code, city, contact_person_name, contact_person_telephone,"
                           " contact_person_email, bijlagen, download_date, invoice, documents"
                           " FROM plivtor_internet_quotations WHERE keyveld = %s", (keys[0],))
            row = cursor.fetchone()
        self.assertEqual(row, (project, 7, "21.1", "Bouw 'B.V.'", "Straat 1", "1234 AB", "Delft",
                               "Piet", "06", "p@x.nl", ",1-2,",
                               f"{today.tm_year}-{today.tm_mon}-{today.tm_mday}",
                               "{~rtf1 tekst}", "3,4,"))
        refused = [({**fields, "akt_id": 8}, 404), ({**fields, "akt_id": "x"}, 400),
                   ({**fields, "project_keyno": ""}, 400)]
        for form, expected in refused:
            with self.subTest(form=form):
                self.assertEqual(self.download(form)[0], expected)

    def test_work_package_file_only_by_a_listed_id(self):
        name = f"{self.project}-1-{unique('werk')}.pdf"
        ftp_put(name, b"inhoud")
        status, upload_id = post_upload({"project_keyno": self.project, "tabno": "1",
                                         "filename": name, "omschrijving": "x"})
        self.assertEqual(status, 200)
        status, other = post_upload({"project_keyno": self.project, "tabno": "2",
                                     "omschrijving": "zonder bestand"})
        project = self.place("x", [(7, "21.1", f"{other},{upload_id},", "")])
        status, _ = request("GET", f"/activity/file?project_keyno={project}&akt_id=7&id={upload_id}")
        self.assertEqual(status, 200)
        for query in (f"akt_id=7&id={int(upload_id) + 1000}", f"akt_id=8&id={upload_id}",
                      f"akt_id=7&id={other}", f"akt_id=7&id=../{upload_id}", "akt_id=7"):
            with self.subTest(query=query):
                status, _ = request("GET", f"/activity/file?project_keyno={project}&{query}")
                self.assertEqual(status, 404)


# ---------------------------------------------------------------- start and stop

class LifecycleTest(unittest.TestCase):
    """Own instances in a scratch folder: start, env file, clean stop."""

    def start(self, script, folder, *extra, env=None):
        log = open(folder / (script + ".err"), "w+b")
        self.addCleanup(log.close)
        env = dict(ENV, VORPLANDO_TEST_SMTP_USER="u", VORPLANDO_TEST_SMTP_PASSWORD="p", **(env or {}))
        proc = subprocess.Popen(["/usr/bin/python3", str(SERVICES / script),
                                 "--dir", str(folder / pathlib.Path(script).stem), *extra],
                                stdout=subprocess.DEVNULL, stderr=log, env=env)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        env_file = folder / pathlib.Path(script).stem / "env"
        deadline = time.monotonic() + 60
        while not env_file.exists():
            self.assertIsNone(proc.poll(), f"{script} ended before it was ready")
            self.assertLess(time.monotonic(), deadline, f"{script} did not start")
            time.sleep(0.05)
        values = dict(line.split("=", 1) for line in env_file.read_text().splitlines())
        return proc, log, values

    def stop(self, proc, log, sig=signal.SIGTERM):
        proc.send_signal(sig)
        self.assertEqual(proc.wait(timeout=60), 0)
        log.seek(0)
        self.assertEqual(log.read().decode(errors="replace"), "")

    def test_servers_write_env_and_stop_cleanly(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = pathlib.Path(tmp)
            expected = {
                "smtp_server.py": {"VORPLANDO_TEST_SMTP_HOST", "VORPLANDO_TEST_SMTP_PLAIN_PORT",
                                   "VORPLANDO_TEST_SMTP_STARTTLS_PORT",
                                   "VORPLANDO_TEST_SMTP_TLS_PORT", "VORPLANDO_TEST_SMTP_USER",
                                   "VORPLANDO_TEST_SMTP_PASSWORD", "VORPLANDO_TEST_SMTP_DIR",
                                   "VORPLANDO_MAIL_CAFILE"},
                "ftp_server.py": {"VORPLANDO_FTP_HOST", "VORPLANDO_FTP_PORT", "VORPLANDO_FTP_USER",
                                  "VORPLANDO_FTP_PASSWORD", "VORPLANDO_TEST_FTP_ROOT",
                                  "VORPLANDO_TEST_FTP_DIR"},
            }
            for script, keys in expected.items():
                for sig in (signal.SIGTERM, signal.SIGINT):
                    with self.subTest(script=script, signal=sig.name):
                        proc, log, values = self.start(script, folder)
                        self.assertEqual(set(values), keys)
                        self.assertTrue(all(v and " " not in v for v in values.values()))
                        self.stop(proc, log, sig)
            self.assertEqual(values["VORPLANDO_TEST_FTP_ROOT"], str(folder / "ftp_server" / "root"))
            self.assertTrue((folder / "ftp_server" / "root" / "public_html" / "temp").is_dir())

    def test_portal_ids_continue_after_a_restart(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = pathlib.Path(tmp)
            fields = {"project_keyno": "1", "tabno": "1", "omschrijving": "herstart"}
            ids = []
            for _ in range(2):
                proc, log, values = self.start("portal_server.py", folder, "--ftp-root", tmp)
                self.assertEqual(set(values), {"VORPLANDO_PORTAL_URL", "VORPLANDO_TEST_PORTAL_DIR"})
                for _ in range(2):
                    status, body = post_upload(fields, values["VORPLANDO_PORTAL_URL"])
                    self.assertEqual(status, 200)
                    ids.append(int(body))
                self.stop(proc, log)
            self.assertEqual(ids, sorted(set(ids)))

    def test_portal_answers_500_when_the_database_is_unreachable(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = pathlib.Path(tmp)
            proc, log, values = self.start("portal_server.py", folder, "--ftp-root", tmp,
                                           env={"VORPLANDO_DB_SOCKET": str(folder / "geen.sock")})
            status, _ = request("GET", "/download?link_id=1-2-3", url=values["VORPLANDO_PORTAL_URL"])
            self.assertEqual(status, 500)
            self.stop(proc, log)


if __name__ == "__main__":
    unittest.main(verbosity=2)
