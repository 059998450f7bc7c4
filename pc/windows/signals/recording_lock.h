// Writes into the recording's file, one at a time with the console's control handler, which
// completes the file on its own thread when Ctrl+C or a closed console ends the program.
#pragma once

namespace pc {

class RecordingWrite {
  public:
    // Holds the recording's lock while it lives when `fd` is the recording's file.
    explicit RecordingWrite(int fd);
    ~RecordingWrite();
    RecordingWrite(const RecordingWrite&) = delete;
    RecordingWrite& operator=(const RecordingWrite&) = delete;
    // The handler has completed the file and put it in place: nothing more may go into it.
    bool recordingEnded() const { return ended_; }

  private:
    bool locked_ = false;
    bool ended_ = false;
};

}  // namespace pc
