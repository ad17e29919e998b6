#!/usr/bin/python3
"""Reads one received mail (the raw .eml bytes) with Python's own e-mail
parser and prints what the tests check as JSON: the decoded headers, the HTML
body, every attachment's name, type and SHA-256, the parser's complaints and
the longest raw line. An independent reader, so that our MIME writer cannot
forgive its own mistakes.

Usage: mail_dump.py FILE.eml
"""

import email
import email.policy
import email.utils
import hashlib
import json
import sys


def address(header):
    if header is None:
        return None
    addresses = header.addresses
    if len(addresses) != 1:
        return {"count": len(addresses)}
    return {"name": addresses[0].display_name, "address": addresses[0].addr_spec}


def structure(part):
    if part.is_multipart():
        return [part.get_content_type()] + [structure(p) for p in part.get_payload()]
    return part.get_content_type()


def main():
    raw = open(sys.argv[1], "rb").read()
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    date = msg["Date"]
    result = {
        "from": address(msg["From"]),
        "to": address(msg["To"]),
        "subject": str(msg["Subject"]) if msg["Subject"] is not None else None,
        "message_id": str(msg["Message-ID"]) if msg["Message-ID"] is not None else None,
        "date": date.datetime.timestamp() if date is not None and date.datetime else None,
        "mime_version": str(msg["MIME-Version"]) if msg["MIME-Version"] else None,
        "content_type": msg.get_content_type(),
        # The tree of content types, nested lists for multiparts.
        "structure": structure(msg),
        "plain": None,
        "html": None,
        "html_charset": None,
        "html_encoding": None,
        "attachments": [],
        "defects": [str(d) for part in msg.walk() for d in part.defects],
        "max_line": max((len(line) for line in raw.split(b"\r\n")), default=0),
        "bare_lf": b"\n" in raw.replace(b"\r\n", b""),
    }
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            data = part.get_payload(decode=True)
            result["attachments"].append({
                "filename": part.get_filename(),
                "content_type": part.get_content_type(),
                "encoding": part.get("Content-Transfer-Encoding"),
                "size": len(data),
                "sha256": hashlib.sha256(data).hexdigest(),
            })
        elif part.get_content_type() == "text/plain" and result["plain"] is None:
            result["plain"] = part.get_payload(decode=True).decode(part.get_content_charset())
        elif part.get_content_type() == "text/html" and result["html"] is None:
            result["html"] = part.get_payload(decode=True).decode(part.get_content_charset())
            result["html_charset"] = part.get_content_charset()
            result["html_encoding"] = part.get("Content-Transfer-Encoding")
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
