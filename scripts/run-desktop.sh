#!/usr/bin/env bash
# Builds everything, starts the local backend with the demonstration school and
# opens the desktop app against it. The backend stops when the app closes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

data="${TALVO_BACKEND_DATA:-.local/backend}"
backend=build/backend/talvo-backend

echo "Demonstration school (sign in with any of these accounts):"
"$backend" demo --data "$data" | node -e '
  const school = JSON.parse(require("fs").readFileSync(0, "utf8"));
  console.log(`  ${school.school}`);
  for (const a of school.accounts) console.log(`  ${a.role.padEnd(8)} ${a.email.padEnd(36)} ${a.password}`);'

"$backend" --data "$data" --web-root client/dist &
backend_pid=$!
trap 'kill "$backend_pid" 2>/dev/null; wait "$backend_pid" 2>/dev/null || true' EXIT

build/talvo-lumenfold
