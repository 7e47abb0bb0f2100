# `make EXE=<path>` builds the engine (Release, native instructions) and
# copies it to <path>, the form distributed test frameworks build engines
# with. The CMake build folder is build-make; JOBS sets the parallel jobs.
EXE ?= quillorn
JOBS ?= 4
BUILD_DIR ?= build-make

.PHONY: all clean
all:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DQUILLORN_TESTS=OFF -DQUILLORN_BENCH=OFF
	cmake --build $(BUILD_DIR) -j$(JOBS) --target quillorn
	cp $(BUILD_DIR)/uci/quillorn $(EXE)

clean:
	rm -rf $(BUILD_DIR)
