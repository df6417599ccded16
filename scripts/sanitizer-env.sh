# sanitizer-env: source this before running a sanitizer build of the show or
# its tests (scripts/soak.sh does), then run the program with
# LD_PRELOAD="$SANITIZER_PRELOAD".
#
# Mesa's driver is loaded and unloaded by EGL; after eglTerminate unloads it,
# LeakSanitizer cannot name the module its last few allocations came from
# (two of 56 bytes today). Preloading the driver keeps it mapped until exit,
# so its frames carry its name, and lsan-driver.supp suppresses exactly
# those modules, never the show's own code.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
preload=$(gcc -print-file-name=libasan.so)
for lib in /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0; do
    if [ -e "$lib" ]; then preload="$preload:$lib"; fi
done
# Set LD_PRELOAD to this for the sanitized program only (not for the shell).
export SANITIZER_PRELOAD="$preload"
export ASAN_OPTIONS="detect_leaks=1:exitcode=86"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86"
export LSAN_OPTIONS="suppressions=$here/lsan-driver.supp:print_suppressions=0"
