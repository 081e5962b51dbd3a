#!/usr/bin/env bash
# The tracked C++ files are as the repository's .clang-format lays them out, by clang-format 14
# (Debian's clang-format-14): other versions place some constructs differently, so the check names
# its version. Prints the files and lines that differ; `--fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || true)
if [[ -z $format ]]; then
  echo "error: clang-format-14 is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
# scripts/ holds headers written for other projects' builds (FreeType's module list), not ours.
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' 'engine/platform/web/compat/*' ':!scripts/')
if [[ ${1:-} == --fix ]]; then
  "$format" -i "${files[@]}"
  exit 0
fi
if ! "$format" --dry-run -Werror "${files[@]}"; then
  echo "format: files differ from .clang-format (clang-format 14); run scripts/check_format.sh --fix" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out (clang-format 14)"
