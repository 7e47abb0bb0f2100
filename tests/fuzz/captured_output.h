// Standard output redirected into an in-memory file, so that a harness can
// read back what the engine wrote.
#pragma once

#include <string>

namespace quillorn::fuzz {

class CapturedOutput {
  public:
    CapturedOutput();  // from here on, standard output goes to memory
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Everything written since the last call; the memory is emptied.
    std::string take();

  private:
    int fd_ = -1;
};

}  // namespace quillorn::fuzz
