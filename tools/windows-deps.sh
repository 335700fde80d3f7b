#!/bin/bash
# Builds the libraries of the Windows program from Debian's own source
# packages with MinGW-w64 (static, posix threads), once: the result lies in
# a folder of the cache named after the packages' versions and this
# script, so that a second run only prints where it is.
#   tools/windows-deps.sh [--cached] [CACHE_DIR]
# prints the prefix on its last line; with --cached it builds nothing and
# fails when the libraries are not in the cache yet.
# Needs a deb-src entry for the configured mirror; as root it adds one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cached_only=false
if [ "${1:-}" = --cached ]; then
  cached_only=true
  shift
fi
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/brisko-clip-fetcher}
jobs=$(nproc)
host=x86_64-w64-mingw32
export CC=$host-gcc-posix CXX=$host-g++-posix
packages="zlib bzip2 json-c botan rnp libpng1.6 libjpeg-turbo expat curl
          boost1.74 wxwidgets3.2 cpp-httplib"

# The source entry names the machine's own mirror with its main suites;
# the security archive does not serve sources through every mirror.
ensure_deb_src() {
  apt-get source --print-uris zlib >/dev/null 2>&1 && return
  [ "$(id -u)" = 0 ] || { echo "add a deb-src entry for your mirror" >&2; exit 1; }
  local list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ]; then
    awk -v RS= -v ORS='\n\n' '!/security/' "$list" |
      sed 's/^Types: deb$/Types: deb-src/' \
        > /etc/apt/sources.list.d/brisko-src.sources
  else
    grep -v security /etc/apt/sources.list | sed -n 's/^deb /deb-src /p' \
      > /etc/apt/sources.list.d/brisko-src.list
  fi
  apt-get update -qq
}

# The version apt would fetch, from the name of its .dsc.
version_of() {
  apt-get source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' \([^ ]*\)\.dsc .*/\1/p" | head -1
}

ensure_deb_src
key=$( { for p in $packages; do version_of "$p"; done; cat "$0"; } |
  sha256sum | cut -c1-16)
prefix=$cache/windows-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
$cached_only && exit 1
src=$cache/sources-$key
mkdir -p "$prefix" "$src"
cd "$src"

# Unpacks a source package with Debian's patches, afresh; prints its
# folder.
unpack() {
  rm -rf "$1"-*/
  apt-get source -qq "$1" >/dev/null 2>&1 ||
    { echo "apt-get source $1 failed" >&2; exit 1; }
  realpath "$(ls -d "$1"-*/ | head -1)"
}

# The project's toolchain, whose search root also takes the prefix: the
# libraries built before are found as the target's own.
cat > toolchain.cmake <<EOF
include("$here/../cmake/mingw-w64-x86_64.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH "$prefix")
EOF

cmake_build() {
  local from=$1
  shift
  cmake -S "$from" -B "$from/build-windows" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$src/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$from/build-windows" -j "$jobs" >/dev/null
  cmake --install "$from/build-windows" >/dev/null
}

build_zlib() {
  local dir
  dir=$(unpack zlib)
  (cd "$dir" && CHOST=$host ./configure --static --prefix="$prefix" >/dev/null &&
    make -j "$jobs" libz.a >/dev/null && make install >/dev/null)
}

build_bzip2() {
  local dir
  dir=$(unpack bzip2)
  make -C "$dir" -j "$jobs" libbz2.a CC="$CC" AR=$host-ar RANLIB=$host-ranlib \
    >/dev/null
  cp "$dir/bzlib.h" "$prefix/include/"
  cp "$dir/libbz2.a" "$prefix/lib/"
}

build_json_c() {
  cmake_build "$(unpack json-c)" -DBUILD_STATIC_LIBS=ON -DBUILD_TESTING=OFF \
    -DBUILD_APPS=OFF -DDISABLE_WERROR=ON
}

# Botan with the modules RNP names in its own sources (plus the system's
# random source); the keeper's SHA-256 is among them.
build_botan() {
  local dir modules
  modules=$(tr '\n' ',' < "$(unpack rnp)/ci/botan-modules")system_rng
  dir=$(unpack botan)
  (cd "$dir" && /usr/bin/python3 ./configure.py --os=mingw --cpu=x86_64 \
    --cc=gcc --cc-bin="$CXX" --ar-command=$host-ar --prefix="$prefix" \
    --disable-shared-library --build-targets=static --without-documentation \
    --minimized-build --enable-modules="$modules" >/dev/null &&
    make -j "$jobs" >/dev/null && make install >/dev/null)
}

# Debian's RNP reads its version and date from the package's changelog.
build_rnp() {
  local dir
  dir=$(unpack rnp)
  # The library alone: its command-line tools need POSIX regex.h.
  sed -i '/add_subdirectory(src\/\(rnp\|rnpkeys\|examples\))/d' \
    "$dir/CMakeLists.txt"
  # Its find modules ask pkg-config: only this prefix's package files.
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig \
    DEB_VERSION=$(cd "$dir" && dpkg-parsechangelog -S Version) \
    SOURCE_DATE_EPOCH=$(cd "$dir" && dpkg-parsechangelog -S Timestamp) \
    cmake_build "$dir" -DCRYPTO_BACKEND=botan -DBUILD_TESTING=OFF \
    -DENABLE_DOC=OFF -DENABLE_COVERAGE=OFF -DENABLE_SANITIZERS=OFF \
    -DENABLE_FUZZERS=OFF -DDOWNLOAD_GTEST=OFF -DDOWNLOAD_RUBYRNP=OFF
}

build_libpng() {
  cmake_build "$(unpack libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_libjpeg() {
  cmake_build "$(unpack libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF
}

build_expat() {
  local dir
  dir=$(unpack expat)
  [ -f "$dir/CMakeLists.txt" ] || dir=$dir/expat
  # Debian's security fixes test "XML_DTD == 1", which its autotools build
  # defines and expat's CMake template leaves empty.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' \
    "$dir/expat_config.h.cmake"
  cmake_build "$dir" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
}

build_curl() {
  cmake_build "$(unpack curl)" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
    -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_DISABLE_LDAP=ON \
    -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF -DUSE_NGHTTP2=OFF \
    -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_MANUAL=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

# Boost.Regex: the headers and the few sources of the library, from the
# package's original archive, whose libraries each keep their headers
# (the whole tree unpacked is 600 MB); the numeric libraries lie one
# level deeper.
build_boost_regex() {
  local archive top source include
  apt-get source -qq --download-only boost1.74 >/dev/null 2>&1
  archive=$(ls boost1.74_*.orig.tar.*)
  top=$( (tar tf "$archive" || true) | head -1 | cut -d/ -f1)
  tar xf "$archive" --wildcards "$top/libs/*/include/*" \
    "$top/libs/regex/src/*"
  for include in "$top"/libs/*/include "$top"/libs/numeric/*/include; do
    [ -d "$include/boost" ] && cp -r "$include/boost" "$prefix/include/"
  done
  mkdir -p regex-objects
  for source in "$top"/libs/regex/src/*.cpp; do
    "$CXX" -O2 -w -std=c++17 -I"$prefix/include" -DBOOST_REGEX_NO_LIB \
      -c "$source" -o "regex-objects/$(basename "$source" .cpp).o"
  done
  $host-ar rcs "$prefix/lib/libboost_regex.a" regex-objects/*.o
}

# wxWidgets for Windows itself: static, only the libraries the program
# uses, the pictures' libraries built above.
build_wxwidgets() {
  local dir
  dir=$(unpack wxwidgets3.2)
  mkdir -p "$dir/build-windows"
  (
    cd "$dir/build-windows"
    ../configure --host=$host --prefix="$prefix" --disable-shared --with-msw \
      --with-zlib=sys --with-libpng=sys --with-libjpeg=sys --without-libtiff \
      --with-expat=sys --with-regex=builtin --without-opengl \
      --disable-webview --disable-mediactrl --disable-stc --disable-ribbon \
      --disable-propgrid --disable-richtext --disable-aui --disable-xrc \
      --disable-html --disable-debugreport \
      CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" >/dev/null
    make -j "$jobs" >/dev/null
    make install >/dev/null
  )
}

# The HTTP server of the tests' fixture service: one header, with Debian's
# patches (the build machine's package splits it into a shared library).
build_httplib() {
  cp "$(unpack cpp-httplib)/httplib.h" "$prefix/include/"
}

# Each library is built once: a run that failed goes on where it stopped.
for library in zlib bzip2 json_c botan rnp libpng libjpeg expat curl boost_regex wxwidgets httplib; do
  [ -f "$prefix/.built-$library" ] && continue
  echo "building $library" >&2
  started=$(date +%s)
  "build_$library"
  echo "  $(($(date +%s) - started)) s" >&2
  touch "$prefix/.built-$library"
done

rm -rf "$src"
touch "$prefix/.complete"
echo "$prefix"
