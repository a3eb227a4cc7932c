#!/usr/bin/env bash
# Builds everything. The client build carries the local backend's address and
# public key, and the desktop host embeds the client build, so the order is:
# the backend, then the client, then the host. Runs the setup step first so a
# fresh machine needs nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build build --parallel --target talvo-backend

# The local backend's data folder for development and the demonstration school;
# its settings give the client build its backend address and public key.
data="${TALVO_BACKEND_DATA:-.local/backend}"
mkdir -p "$data"
keys=$(build/backend/talvo-backend keys --data "$data")
VITE_SUPABASE_URL=$(node -p 'JSON.parse(process.argv[1]).url' "$keys")
VITE_SUPABASE_PUBLISHABLE_KEY=$(node -p 'JSON.parse(process.argv[1]).anon_key' "$keys")
# The backend also serves the web deployment, so it is the public web origin too.
VITE_PUBLIC_WEB_ORIGIN="${VITE_PUBLIC_WEB_ORIGIN:-$VITE_SUPABASE_URL}"
export VITE_SUPABASE_URL VITE_SUPABASE_PUBLISHABLE_KEY VITE_PUBLIC_WEB_ORIGIN
npm run build

cmake --build build --parallel
