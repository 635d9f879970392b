#!/usr/bin/env bash
# Serves web/dist on 127.0.0.1 (port 8080 unless --port N) and prints the address. With --lan
# it listens on every interface and prints the addresses a phone on the same network can open.
set -euo pipefail
exec node "$(dirname "$0")/serve.mjs" "$@"
