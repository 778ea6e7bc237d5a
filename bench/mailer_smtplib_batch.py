"""Sends the mailer benchmark's bodies with Python's smtplib, one connection a message as
the mailer makes them, and prints the seconds it took to build and send them all.
Usage: mailer_smtplib_batch.py PORT FOLDER (FOLDER holds n.txt, the body of message n,
and n.to, its recipient address)"""
import os
import smtplib
import sys
import time
from email.message import EmailMessage


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    numbers = sorted(int(name[:-4]) for name in os.listdir(folder) if name.endswith(".txt"))
    bodies = []
    for n in numbers:
        with open(os.path.join(folder, f"{n}.txt"), encoding="cp1252") as f:
            body = f.read()
        with open(os.path.join(folder, f"{n}.to"), encoding="cp1252") as f:
            bodies.append((n, f.read().strip(), body))
    start = time.perf_counter()
    for n, to, body in bodies:
        message = EmailMessage()
        message["From"] = "Sam Seller <seller@example.com>"
        message["To"] = to
        message["Subject"] = f"Invoice {n}"
        message.set_content(body)
        with smtplib.SMTP("127.0.0.1", port) as client:
            client.send_message(message)
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
