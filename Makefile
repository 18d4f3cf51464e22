# Scuffler 3D: the two set-up commands are `make run` and `make test`.
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 15

WIN_BUILD  ?= build-win

.PHONY: all deps configure build run test review bench fuzz fuzz-build soak clean windows

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The development run keeps its own settings in the build tree, seeded to
# play in a window, so it never touches the user's own settings.
RUN_CONFIG = $(BUILD)/run-config
run: build
	@mkdir -p $(RUN_CONFIG)/Quernwick
	@[ -f $(RUN_CONFIG)/Quernwick/Scuffler3D.reg ] || printf '"Fullscreen"=dword:00000000\n' > $(RUN_CONFIG)/Quernwick/Scuffler3D.reg
	XDG_CONFIG_HOME=$(abspath $(RUN_CONFIG)) $(BUILD)/scuffler /R

# Every sanitizer report fails its test; leaks are not checked, since the GL
# driver is unloaded before the exit-time check and its memory would show up
# from a module no suppression can name.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The tests run twice: in the plain build, and in the clang build under
# AddressSanitizer and UndefinedBehaviorSanitizer, which also holds the fuzzers.
# The review picture sheets and strips are build output, and the content check plays
# every clip with every part; they run in the plain build only (sanitized, they take
# many minutes on a small or busy machine, and the soft-body code they drive is run
# sanitized by the characters tests).
test: build fuzz-build windows
	@tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS) -E '_sheets$$|_strip$$|_content_check$$'

# The Windows files, cross-built with mingw-w64 into $(WIN_BUILD); the
# native build lends its resource compiler and its content.
windows: build
	@cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DSCUFFLER_HOST_BUILD=$(abspath $(BUILD)) > /dev/null
	@cmake --build $(WIN_BUILD) -j $(JOBS)

# The pictures to look at, in $(BUILD)/review: the contact sheet, turns, faces
# and clip strip, the arena sheets, the fight strip, the front end's pages and
# the fonts; and, where the Windows build is made, its screenshots under Wine
# in $(WIN_BUILD)/review. Each is drawn with settings of its own, never the user's.
REVIEW = $(abspath $(BUILD))/review
REVIEW_RUN = SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy tests/in_own_folder.sh env SCUFFLER_TEST_FOLDER=$(REVIEW)
review: build
	@mkdir -p $(REVIEW)
	$(REVIEW_RUN) cmake -DVIEWER=$(abspath $(BUILD))/bin/scuffler-viewer -DOUT=$(REVIEW) -P $(CURDIR)/tests/characters/review_sheets.cmake
	$(REVIEW_RUN) cmake -DVIEWER=$(abspath $(BUILD))/bin/scuffler-viewer -DOUT=$(REVIEW) -P $(CURDIR)/tests/world/arena_sheets.cmake
	$(REVIEW_RUN) $(abspath $(BUILD))/bin/scuffler-viewer fight $(REVIEW)/fight_strip.png
	$(REVIEW_RUN) $(abspath $(BUILD))/tests/test_frontend --gtest_filter=Fonts.ReviewPicture
	$(REVIEW_RUN) $(abspath $(BUILD))/tests/test_frontend_game --gtest_filter=FrontEndTest.ReviewScreens
	@if [ -f $(WIN_BUILD)/Scuffler.scr ]; then \
	  SCUFFLER_REVIEW_SCREENS=$(abspath $(WIN_BUILD))/review ctest --test-dir $(WIN_BUILD) -R 'windows_e2e|windows_installer'; fi

bench: build
	@tools/run-benchmarks.sh $(BUILD) $(WIN_BUILD)

# Installs under PREFIX (default /usr/local), below DESTDIR when given.
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package made with dpkg-deb from the install tree.
deb: build
	@tools/make-deb.sh $(BUILD)

# The build-time tools run sanitized too; what they keep until exit is no
# fault of the content, so leaks are not checked there.
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSCUFFLER_FUZZ=ON -DSCUFFLER_SANITIZE=ON > /dev/null
	@ASAN_OPTIONS=detect_leaks=0 cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@tools/run-fuzzers.sh $(FUZZ_BUILD) 120

# A day of game time of headless bouts under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the run. Not part of test.
SOAK_BUILD ?= build-soak
SOAK_HOURS ?= 24
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
soak: deps
	@cmake -S . -B $(SOAK_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_C_FLAGS="$(SANITIZE)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE)" -DCMAKE_MODULE_LINKER_FLAGS="$(SANITIZE)" > /dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target scuffler-bouts
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(SOAK_BUILD)/bin/scuffler-bouts --chain --bouts 1 --game-hours $(SOAK_HOURS) --seed $${SOAK_SEED:-1} > $(SOAK_BUILD)/soak.log
	@tail -n 1 $(SOAK_BUILD)/soak.log

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SOAK_BUILD) $(WIN_BUILD)
