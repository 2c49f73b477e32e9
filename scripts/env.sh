# Shared build settings for run.sh and test.sh (sourced, not run).
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# With debug information ccache would hash the build folder into every key, so two checkouts
# (or a build folder of another name) would share nothing; paths inside the debug information
# then name the checkout that first compiled a file, which only matters to a debugger.
export CCACHE_NOHASHDIR=1
# JOBS may be set beforehand to use fewer cores on a shared machine.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
