"""Sends the benchmark's message with Python's smtplib and prints the seconds it took to
build and send it. Usage: mail_smtplib_send.py PORT ATTACHMENT"""
import os
import smtplib
import sys
import time
from email.message import EmailMessage


def main():
    port, attachment = int(sys.argv[1]), sys.argv[2]
    start = time.perf_counter()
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
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
