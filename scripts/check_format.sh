#!/bin/sh
# Every C++ file of the project is as clang-format (.clang-format) writes it.
# With "fix", rewrites the files that are not.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = fix ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
# shellcheck disable=SC2086
if ! clang-format --dry-run --Werror $files; then
    echo "check_format: files above differ from .clang-format; ./scripts/check_format.sh fix rewrites them" >&2
    exit 1
fi
echo "check_format: $(echo "$files" | wc -l) files as .clang-format writes them"
