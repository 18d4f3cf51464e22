// A pack's DLL entry point: a pack has no behaviour, so loading and
// unloading it only report success.
extern "C" int __attribute__((stdcall)) PackEntry(void*, unsigned long, void*) { return 1; }
