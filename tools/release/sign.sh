#!/usr/bin/env bash
# Signs a Windows program or MSI in place (Authenticode, SHA-256) with the certificate in
# KELO_SIGN_PFX, whose password is in the file KELO_SIGN_PASSWORD_FILE.
# usage: sign.sh FILE...
set -euo pipefail
: "${KELO_SIGN_PFX:?a .pfx file}" "${KELO_SIGN_PASSWORD_FILE:?the file holding its password}"
for file in "$@"; do
  osslsigncode sign -pkcs12 "$KELO_SIGN_PFX" -readpass "$KELO_SIGN_PASSWORD_FILE" -h sha256 \
    -n "Kelo网盘下载助手" -i "${KELO_HOME_PAGE:-http://kelo.example/}" \
    -in "$file" -out "$file.signed" >/dev/null
  mv "$file.signed" "$file"
done
