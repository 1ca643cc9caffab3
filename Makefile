# Thin wrapper around CMake + Ninja. `make run` and `make test` install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
PREFIX     ?= /usr/local

.PHONY: all deps deb-deps build run test sanitize bench fuzz install uninstall deb format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	./$(BUILD)/zentrix

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

# Unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTRIX_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -L unit -j2

bench: build
	./$(BUILD)/zentrix_bench

fuzz:
	@scripts/install-deps --fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZENTRIX_FUZZ=ON
	cmake --build build-fuzz --target compute_fuzz input_decoder_fuzz

# The program into $(PREFIX)/bin and its manual page into $(PREFIX)/share/man/man1, under
# $(DESTDIR) when given; uninstall removes what the last install wrote (same DESTDIR).
install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target zentrix
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD) --target uninstall

# build/zentrix_<version>_<arch>.deb, checked by lintian.
deb: deb-deps $(BUILD)/build.ninja
	cmake --build $(BUILD) --target deb

deb-deps:
	@scripts/install-deps --deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
