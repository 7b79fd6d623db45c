#!/usr/bin/env bash
# Makes a throw-away test CA and a server certificate for 127.0.0.1 / localhost in the given folder
# (a fresh temporary folder of the test; nothing here is ever committed):
#   ca.pem, server.pem, server-key.pem, and other-ca.pem (a CA that signed nothing, for refusals).
set -euo pipefail
dir="$1"
cd "$dir"
openssl ecparam -name prime256v1 -genkey -noout -out ca-key.pem 2>/dev/null
openssl req -x509 -new -key ca-key.pem -sha256 -days 2 -subj "/CN=Halvek test CA" -out ca.pem 2>/dev/null
openssl ecparam -name prime256v1 -genkey -noout -out server-key.pem 2>/dev/null
openssl req -new -key server-key.pem -subj "/CN=127.0.0.1" -out server.csr 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 2 -sha256 \
  -extfile server.ext -out server.pem 2>/dev/null
openssl ecparam -name prime256v1 -genkey -noout -out other-ca-key.pem 2>/dev/null
openssl req -x509 -new -key other-ca-key.pem -sha256 -days 2 -subj "/CN=Halvek other CA" -out other-ca.pem 2>/dev/null
