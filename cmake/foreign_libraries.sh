#!/usr/bin/env bash
# Builds static libqpdf, with the zlib and libjpeg it needs, for a target that
# Debian has no libqpdf for, from Debian bookworm's own source packages:
#   cmake/foreign_libraries.sh mingw-w64|emscripten PREFIX
# - mingw-w64: Windows x86_64 with Debian's MinGW-w64 (g++-mingw-w64-x86-64-win32);
#   zlib is Debian's libz-mingw-w64-dev, libjpeg-turbo and qpdf are built.
# - emscripten: WebAssembly with Debian's emscripten; zlib, libjpeg-turbo and
#   qpdf are built (never emscripten's ports, which download).
# PREFIX gets include/, lib/ and lib/pkgconfig/libqpdf.pc, which the toolchain
# file cmake/TARGET.cmake finds with -DBOGENLAUF_FOREIGN_PREFIX=PREFIX, and
# share/licences/LIBRARY/ with the licence texts that whoever ships a program
# linked with them ships along: the upstream ones and Debian's copyright
# file, which also covers the code of qpdf's own cryptography. A run
# whose target, versions, toolchain and scripts are those of the last
# successful one only says so.
#
# The sources come from `apt-get source`, with an apt configuration of its
# own under PREFIX (the system's is not changed): the deb-src twins of the
# system's Debian sources, verified against the archive's signed InRelease
# and Sources index as apt always does, and checked again here against the
# SHA256 sums of that index. dpkg-source then checks the tarballs against the
# .dsc and applies Debian's patches.
set -euo pipefail

usage() {
  echo "usage: $0 mingw-w64|emscripten PREFIX" >&2
  exit 1
}
[ $# -eq 2 ] || usage
target=$1
here=$(cd "$(dirname "$0")" && pwd)
script="$here/$(basename "$0")"
say() { echo "foreign_libraries.sh: $*"; }
die() {
  echo "foreign_libraries.sh: $*" >&2
  exit 2
}

# The versions Debian bookworm ships.
qpdf=11.3.0-1+deb12u1
libjpeg_turbo=1:2.1.5-2
zlib=1:1.2.13.dfsg-1

case $target in
  mingw-w64)
    packages=(g++-mingw-w64-x86-64-win32 libz-mingw-w64-dev)
    sources=("libjpeg-turbo=$libjpeg_turbo" "qpdf=$qpdf")
    build_type=Release
    ;;
  emscripten)
    packages=(emscripten node-acorn make)
    sources=("zlib=$zlib" "libjpeg-turbo=$libjpeg_turbo" "qpdf=$qpdf")
    # The smallest code: it goes over the network to every reader of the page.
    build_type=MinSizeRel
    ;;
  *) usage ;;
esac
packages+=(cmake ninja-build pkg-config dpkg-dev)
installed=$(dpkg-query -W -f='${Package} ${Version} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  grep -q "^$package .* installed\$" <<<"$installed" || missing+=("$package")
done
((${#missing[@]} == 0)) || die "needs the Debian packages: apt-get install ${missing[*]}"

mkdir -p "$2"
prefix=$(cd "$2" && pwd)
work=$prefix/work
toolchain=$here/$target.cmake

# What the prefix is built from; the same again is the same build.
exec 9>"$prefix/.lock"
flock 9
fingerprint() {
  echo "target $target"
  printf 'source %s\n' "${sources[@]}"
  echo "$installed"
  sha256sum "$script" "$toolchain" "$here/foreign_prefix.cmake" | cut -d ' ' -f 1
}
stamp=$prefix/built-from
if [ -f "$stamp" ] && [ "$(fingerprint)" = "$(cat "$stamp")" ]; then
  say "$target: ${sources[*]} are built in $prefix"
  exit 0
fi

if [ "$target" = emscripten ]; then
  # emcc runs its JavaScript optimizer under Node.js, and that needs Debian's
  # node-acorn in /usr/share/nodejs: Debian's own nodejs looks there, other
  # builds of Node.js only when NODE_PATH says so. Without it
  # every link fails, and so do configure's checks, quietly.
  case :${NODE_PATH:-}: in
    *:/usr/share/nodejs:*) ;;
    *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;;
  esac
  node -e 'require("acorn")' 2>/dev/null || die "Node.js does not find acorn (Debian: node-acorn) in NODE_PATH=$NODE_PATH"
fi

# A prefix of other things is not cleared out.
if [ ! -d "$work" ] && [ -n "$(find "$prefix" -mindepth 1 -maxdepth 1 ! -name .lock -print -quit)" ]; then
  die "$prefix holds other files; give an empty or new folder"
fi
start=$SECONDS
step() { echo "== $* ($((SECONDS - start)) s)"; }
jobs=$(nproc)
say "$target: building ${sources[*]} into $prefix with $jobs jobs"
rm -f "$stamp"
rm -rf "${prefix:?}/include" "${prefix:?}/lib" "${prefix:?}/share" "$work/src" "$work"/build-* "$work/check"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work/src"

### The sources

step "Debian's source packages"
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$work/downloads"
: >"$apt_dir/sources.list"
# The archive and suites of the system's Debian sources, for source packages,
# signed by the same keys: from the deb822 file Debian 12 writes, or from the
# one-line list of older installations.
system_sources=/etc/apt/sources.list.d/debian.sources
if [ -f "$system_sources" ]; then
  sed -E 's/^Types:.*/Types: deb-src/' "$system_sources" >"$apt_dir/sources.list.d/debian-src.sources"
elif grep -qE '^deb[[:space:]]' /etc/apt/sources.list 2>/dev/null; then
  sed -nE 's/^deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list >"$apt_dir/sources.list"
else
  die "no Debian sources in /etc/apt to take the source packages from"
fi
# The system's settings (proxies and the like) stay; sources, lists and cache
# are these, and nothing unsigned is accepted, whatever the system says.
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Get::AllowUnauthenticated "false";
Acquire::AllowInsecureRepositories "false";
Acquire::AllowDowngradeToInsecureRepositories "false";
Acquire::AllowWeakRepositories "false";
EOF
export APT_CONFIG=$apt_dir/apt.conf
apt-get update -q
# apt downloads as its unprivileged user where that user may write.
if [ "$(id -u)" = 0 ] && id _apt >/dev/null 2>&1; then
  chown _apt "$work/downloads"
fi
(
  cd "$work/downloads"
  apt-get source --download-only -q "${sources[@]}" ||
    die "apt-get source failed; if bookworm has moved on from ${sources[*]}, change the versions at the top of $script"
  # Each file once more against the SHA256 sum of the signed Sources index.
  (cd "$apt_dir" && apt-get source --print-uris -qq "${sources[@]}") |
    sed -nE "s/^'[^']*' ([^ ]+) [0-9]+ SHA256:([0-9a-f]{64})\$/\\2  \\1/p" >"$work/sources.sha256"
  [ "$(wc -l <"$work/sources.sha256")" -ge "$((2 * ${#sources[@]}))" ] || die "no SHA256 sums from apt for ${sources[*]}"
  sha256sum --strict -c "$work/sources.sha256"
)
# dpkg-source checks the tarballs against the .dsc and applies the patches.
# The .dsc itself is authenticated by the archive (its SHA256 sum is in the
# signed Sources index). The uploader's signature in it can be checked only
# with debian-keyring: where that is installed it must be valid, elsewhere
# dpkg-source warns that it cannot check it.
signature=()
[ -f /usr/share/keyrings/debian-keyring.gpg ] && signature=(--require-valid-signature)
source_dir() { # name=version: the unpacked source
  local name=${1%%=*} version=${1#*=}
  echo "$work/src/$name-${version#*:}"
}
for source in "${sources[@]}"; do
  name=${source%%=*} version=${source#*=}
  dpkg-source --require-strong-checksums "${signature[@]}" -x "$work/downloads/${name}_${version#*:}.dsc" "$(source_dir "$source")"
done

### The builds

licences() { # library file...
  mkdir -p "$prefix/share/licences/$1"
  install -m 644 "${@:2}" "$prefix/share/licences/$1/"
}

configure() { # name source-dir [cmake options]
  local name=$1 source=$2
  shift 2
  cmake -S "$source" -B "$work/build-$name" -G Ninja --toolchain "$toolchain" \
    -DBOGENLAUF_FOREIGN_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR:PATH=lib \
    -DCMAKE_BUILD_TYPE="$build_type" "$@"
}
build() { # name target
  cmake --build "$work/build-$1" --target "$2" --parallel "$jobs"
}

if [ "$target" = mingw-w64 ]; then
  # Debian's zlib for Windows, beside the others so that it is linked
  # statically: the lib/ of libz-mingw-w64-dev also has the import library of
  # zlib1.dll, which CMake, and a linker given -lz, would take first.
  ln -s /usr/x86_64-w64-mingw32/lib/libz.a "$prefix/lib/libz.a"
  licences zlib /usr/share/doc/libz-mingw-w64-dev/copyright
else
  step zlib
  # With zlib's own configure, as Debian builds it: its CMake build wants
  # the Windows resources that Debian's tarball leaves out.
  source=$(source_dir "zlib=$zlib")
  (
    cd "$source"
    CC=emcc AR=emar RANLIB=emranlib CFLAGS=-Os ./configure --static --prefix="$prefix"
    make -j "$jobs" libz.a
  )
  install -m 644 "$source/libz.a" "$prefix/lib/"
  install -m 644 "$source/zlib.h" "$source/zconf.h" "$prefix/include/"
  install -m 644 "$source/zlib.pc" "$prefix/lib/pkgconfig/"
  licences zlib "$source/debian/copyright"
fi

step libjpeg-turbo
# The library alone, without its programs and TurboJPEG, and without SIMD
# (which needs nasm and is not there for WebAssembly): libqpdf decodes and
# encodes JPEG only where asked to, and bogenlauf-pdf copies image data as
# it is.
source=$(source_dir "libjpeg-turbo=$libjpeg_turbo")
configure libjpeg-turbo "$source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
  -DWITH_SIMD=OFF -DWITH_JAVA=OFF
build libjpeg-turbo jpeg-static
install -m 644 "$work/build-libjpeg-turbo/libjpeg.a" "$prefix/lib/"
install -m 644 "$source/jpeglib.h" "$source/jmorecfg.h" "$source/jerror.h" \
  "$work/build-libjpeg-turbo/jconfig.h" "$prefix/include/"
install -m 644 "$work/build-libjpeg-turbo/pkgscripts/libjpeg.pc" "$prefix/lib/pkgconfig/"
licences libjpeg-turbo "$source/LICENSE.md" "$source/README.ijg" "$source/debian/copyright"

step qpdf
# The static library alone: no programs, tests, examples, fuzzers or manual,
# and only qpdf's own cryptography, so that neither GnuTLS nor OpenSSL is
# needed. On Windows, random numbers come from CryptGenRandom; under
# emscripten from its /dev/urandom (the browser's crypto.getRandomValues),
# which CMake cannot see from here.
qpdf_options=()
if [ "$target" = mingw-w64 ]; then
  # qpdf's configure checks link with -lAdvapi32, as spelled on Windows; on
  # this filesystem the import library is libadvapi32.a.
  mkdir -p "$work/build-aliases"
  ln -s /usr/x86_64-w64-mingw32/lib/libadvapi32.a "$work/build-aliases/libAdvapi32.a"
  qpdf_options+=(-DCMAKE_REQUIRED_LINK_OPTIONS=-L"$work/build-aliases")
else
  qpdf_options+=(-DRANDOM_DEVICE=/dev/urandom)
fi
source=$(source_dir "qpdf=$qpdf")
configure qpdf "$source" -DBUILD_STATIC_LIBS=ON -DBUILD_SHARED_LIBS=OFF \
  -DUSE_IMPLICIT_CRYPTO=OFF -DREQUIRE_CRYPTO_NATIVE=ON -DBUILD_DOC=OFF \
  -DINSTALL_EXAMPLES=OFF -DINSTALL_MANUAL=OFF -DINSTALL_CMAKE_PACKAGE=OFF "${qpdf_options[@]}"
build qpdf libqpdf
cmake --install "$work/build-qpdf" --component dev
licences qpdf "$source/LICENSE.txt" "$source/NOTICE.md" "$source/debian/copyright"

# qpdf's own libqpdf.pc names zlib and libjpeg only for static linking
# (Requires.private), which pkg_check_modules does not ask for: here they
# are in Libs, with what the target needs besides.
case $target in
  mingw-w64)
    libs="-lqpdf -ljpeg -lz -ladvapi32" # CryptGenRandom
    cflags=""
    ;;
  emscripten)
    libs="-lqpdf -ljpeg -lz -fexceptions" # libqpdf throws and catches
    cflags=" -fexceptions"
    ;;
esac
cat >"$prefix/lib/pkgconfig/libqpdf.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: libqpdf
Description: PDF transformation library, static, for $target, with zlib and libjpeg
Version: ${qpdf%%-*}
Libs: -L\${libdir} $libs
Cflags: -I\${includedir}$cflags
EOF

### The check

# A program that reads a damaged PDF from memory (libqpdf throws and
# recovers), writes it with QPDFWriter into a buffer with its streams
# compressed (zlib), reads that again, encodes and decodes a JPEG (libjpeg)
# and asks for secure random numbers; built as bogenlauf-pdf is, through
# pkg-config and the toolchain file, and run where wine or node is at hand.
step check
mkdir -p "$work/check"
cat >"$work/check/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(check LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
add_executable(check check.cpp)
target_compile_definitions(check PRIVATE POINTERHOLDER_TRANSITION=4)
target_link_libraries(check PRIVATE PkgConfig::QPDF)
EOF
cat >"$work/check/check.cpp" <<'EOF'
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_DCT.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
// One page with an uncompressed content stream, and no cross-reference
// table where startxref points.
const std::string content = "BT /F1 24 Tf 72 500 Td (bogenlauf) Tj ET";
const std::string damaged =
    "%PDF-1.4\n"
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Contents 4 0 R >> endobj\n"
    "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content + "\n"
    "endstream endobj\n"
    "trailer << /Size 5 /Root 1 0 R >>\n"
    "startxref\n123456\n%%EOF\n";

void check(bool condition, const char* what) {
  if (!condition) throw std::logic_error(what);
}

std::string written(QPDF& pdf) {
  Pl_Buffer buffer("written");
  QPDFWriter writer(pdf);
  writer.setOutputPipeline(&buffer);
  writer.setStreamDataMode(qpdf_s_compress);
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  auto data = buffer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}
}  // namespace

int main() {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("damaged.pdf", damaged.data(), damaged.size());
    check(pdf.anyWarnings(), "the damage went unnoticed");
    const std::string out = written(pdf);

    QPDF again;
    again.processMemoryFile("written.pdf", out.data(), out.size());
    check(!again.anyWarnings(), "the written PDF has warnings");
    auto pages = QPDFPageDocumentHelper(again).getAllPages();
    check(pages.size() == 1, "not one page");
    auto contents = pages.at(0).getObjectHandle().getKey("/Contents");
    check(contents.getDict().getKey("/Filter").isNameAndEquals("/FlateDecode"), "not compressed");
    auto data = contents.getStreamData();
    check(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()) == content,
          "the content stream changed");

    Pl_Buffer decoded("decoded");
    {
      Pl_Buffer encoded("encoded");
      Pl_DCT compress("compress", &encoded, 16, 16, 1, JCS_GRAYSCALE);
      unsigned char pixels[256];
      for (unsigned i = 0; i < 256; ++i) pixels[i] = static_cast<unsigned char>(i);
      compress.write(pixels, sizeof pixels);
      compress.finish();
      auto jpeg = encoded.getBufferSharedPointer();
      Pl_DCT decompress("decompress", &decoded);
      decompress.write(jpeg->getBuffer(), jpeg->getSize());
      decompress.finish();
    }
    check(decoded.getBufferSharedPointer()->getSize() == 256, "the JPEG did not come back");
    bool jpeg_error = false;
    try {
      Pl_Buffer nowhere("nowhere");
      Pl_DCT decompress("garbage", &nowhere);
      decompress.write(reinterpret_cast<const unsigned char*>("no JPEG"), 7);
      decompress.finish();
    } catch (std::runtime_error&) {
      jpeg_error = true;
    }
    check(jpeg_error, "libjpeg took garbage");

    bool refused = false;
    try {
      QPDF none;
      none.setSuppressWarnings(true);
      none.processMemoryFile("none.pdf", "no PDF", 6);
    } catch (QPDFExc&) {
      refused = true;
    }
    check(refused, "no PDF was taken for one");

    QUtil::random();
    std::printf("libqpdf %s works: a damaged PDF of %zu bytes read and written as %zu bytes, JPEG, random numbers\n",
                QPDF::QPDFVersion().c_str(), damaged.size(), out.size());
    return 0;
  } catch (std::exception& e) {
    std::fprintf(stderr, "check failed: %s\n", e.what());
    return 1;
  }
}
EOF
cmake -S "$work/check" -B "$work/check/build" -G Ninja --toolchain "$toolchain" \
  -DBOGENLAUF_FOREIGN_PREFIX="$prefix" -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$work/check/build"
case $target in
  mingw-w64)
    exe=$work/check/build/check.exe
    echo "DLLs it needs: $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')"
    if command -v wine >/dev/null; then
      export WINEPREFIX=$work/check/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
      wineboot -i >"$work/check/wineboot.log" 2>&1 || { cat "$work/check/wineboot.log"; exit 1; }
      wine "$exe"
      wineserver -w
    else
      say "wine is not installed: check.exe is built, not run"
    fi
    ;;
  emscripten)
    echo "check.wasm: $(stat -c %s "$work/check/build/check.wasm") bytes"
    node --no-experimental-fetch "$work/check/build/check.js"
    ;;
esac

rm -rf "$work"/build-* "$work/src" "$work/check"
fingerprint >"$stamp"
say "$target: built in $((SECONDS - start)) s"
