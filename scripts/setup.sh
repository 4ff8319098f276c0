#!/usr/bin/env bash
# Installs what the build needs (Debian 12), then builds the program, its
# tests and the native tests of the pure logic. Safe to run again. On a host
# that cannot start 32-bit programs the 32-bit build holds the program and its
# release package only, and the tests are built in the 64-bit one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# fonts-wine and fonts-dejavu-core: the faces the Windows tests measure
# text with (tests/README.md, "Fonts").
packages=(wine wine32:i386 wine64 g++-mingw-w64-i686 g++ make cmake xvfb xdotool imagemagick
          googletest python3 procps nsis fp-utils clang libclang-rt-dev fonts-wine fonts-dejavu-core)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

. "$top/tests/wine/common.sh"
if ! host_runs_32bit; then
  # The tests then run a 64-bit build of the same sources (see common.sh).
  if ! dpkg-query -W -f='${Status}' g++-mingw-w64-x86-64-posix 2>/dev/null | grep -q 'install ok installed'; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "this host cannot start 32-bit programs; installing the 64-bit Windows compiler for the tests"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends g++-mingw-w64-x86-64-posix
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$top/build/native" -DVL_SANITIZE=ON >/dev/null
cmake --build "$top/build/native" -j "$jobs"
CXX=clang++ cmake -S "$top/fuzz" -B "$top/build/fuzz" >/dev/null
cmake --build "$top/build/fuzz" -j "$jobs"
# The 32-bit build is what ships. Its tests are built only where the host can
# run them; elsewhere the 64-bit build below carries the tests.
if host_runs_32bit; then
  win32_tests=(-DVL_BUILD_TESTS=ON -DVL_NATIVE_TESTS="$top/build/native/tests/vl_native_tests"
               -DVL_FUZZ_DIR="$top/build/fuzz")
else
  win32_tests=(-DVL_BUILD_TESTS=OFF)
fi
cmake -S "$top" -B "$top/build/win32" \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i686-w64-mingw32.cmake" "${win32_tests[@]}" >/dev/null
cmake --build "$top/build/win32" -j "$jobs"
if ! host_runs_32bit; then
  # Its test xp_imports reads the shipped 32-bit program (with the MinGW-w64
  # binutils that g++-mingw-w64-i686 brings on every host).
  cmake -S "$top" -B "$top/build/win64" \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-x86_64-w64-mingw32.cmake" \
    -DVL_SHIPPED_PROGRAM="$top/build/win32/Vesperlock.exe" \
    -DVL_NATIVE_TESTS="$top/build/native/tests/vl_native_tests" \
    -DVL_FUZZ_DIR="$top/build/fuzz" >/dev/null
  cmake --build "$top/build/win64" -j "$jobs"
fi
