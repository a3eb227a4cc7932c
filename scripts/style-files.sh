# Sourced by scripts/lint.sh, scripts/format.sh and scripts/rename-identifiers.sh: which files each
# tool looks at, the pinned clang tool versions, and the compile database clang-tidy reads.

# Versioned clang tools: older ones cannot parse all of the C++20 the code uses (std::source_location,
# structured bindings captured by lambdas), and a formatter's output changes between versions.
CLANG_FORMAT=clang-format-16
CLANG_TIDY=clang-tidy-16
RUN_CLANG_TIDY=run-clang-tidy-16
CLANG_APPLY_REPLACEMENTS=clang-apply-replacements-16

# What Prettier formats (its ignore file leaves out build output and generated code).
PRETTIER_PATHS=(client e2e bench backend/tests/conformance backend/bench
  scripts package.json tsconfig.json vite.config.ts vitest.config.ts eslint.config.js .prettierrc.json)

# The C++ sources and headers under version control.
cpp_files() {
  git ls-files -- 'host/*.cpp' 'host/*.hpp' 'host/*.h' 'backend/*.cpp' 'backend/*.hpp' 'backend/*.h' \
    'fuzz/*.cpp' 'fuzz/*.hpp' 'fuzz/*.h'
}

# A compile database for clang-tidy in build-tidy/, configured (not built) with clang and the fuzzing
# targets on, so that host/, backend/ and fuzz/ are all in it.
TIDY_BUILD=build-tidy
configure_tidy_database() {
  CC=clang-16 CXX=clang++-16 cmake -S . -B "$TIDY_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVO_FUZZ=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
}

# The translation units of our own sources in that database (not the build's generated files).
tidy_units() {
  node -e '
    const units = require(process.argv[1]).map((entry) => entry.file)
    const root = process.cwd() + "/"
    for (const file of units)
      if (/^(host|backend|fuzz)\//.test(file.slice(root.length)) && file.startsWith(root)) console.log(file)
  ' "$PWD/$TIDY_BUILD/compile_commands.json"
}
