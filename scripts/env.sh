# Shared build settings for run.sh and test.sh (sourced, not run).
export CCACHE_BASEDIR="$(pwd)"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
JOBS="$(nproc 2>/dev/null || echo 2)"
