// A libsystemd.so.0 without sd-bus, found first on LD_LIBRARY_PATH: the idle
// watcher is to say that GNOME's idle monitor cannot be asked, not crash.
int sd_booted(void) { return 0; }
