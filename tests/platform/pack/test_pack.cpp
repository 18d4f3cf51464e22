// Getter of the platform tests' pack.
extern "C" __attribute__((visibility("default"))) int TestPackAnswer() { return 42; }
