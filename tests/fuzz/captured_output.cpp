#include "tests/fuzz/captured_output.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace quillorn::fuzz {

CapturedOutput::CapturedOutput() {
    std::fflush(stdout);
    fd_ = memfd_create("quillorn-stdout", 0);
    if (fd_ < 0 || dup2(fd_, STDOUT_FILENO) < 0) throw std::runtime_error("cannot capture stdout");
}

std::string CapturedOutput::take() {
    std::fflush(stdout);
    const off_t size = lseek(fd_, 0, SEEK_CUR);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = pread(fd_, text.data() + done, text.size() - done, done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    // Both descriptors share one file offset, so rewinding one rewinds stdout.
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) {
        throw std::runtime_error("cannot reset captured stdout");
    }
    return text;
}

}  // namespace quillorn::fuzz
