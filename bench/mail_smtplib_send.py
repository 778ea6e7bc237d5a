"""Builds the benchmark's message and sends it with Python's smtplib.
Usage: mail_smtplib_send.py PORT ATTACHMENT"""
import os
import smtplib
import sys
from email.message import EmailMessage


def main():
    port, attachment = int(sys.argv[1]), sys.argv[2]
    message = EmailMessage()
    message["From"] = "Bexa Sales <sales@bexa.example>"
    message["To"] = "Buyer <buyer@example.org>"
    message["Subject"] = "Invoice 1001"
    message.set_content("Please find the invoice attached.\n")
    with open(attachment, "rb") as f:
        message.add_attachment(f.read(), maintype="application", subtype="octet-stream",
                               filename=os.path.basename(attachment))
    with smtplib.SMTP("127.0.0.1", port) as client:
        client.send_message(message)


if __name__ == "__main__":
    main()
