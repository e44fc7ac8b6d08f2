// A data file loaded by the plug-in's own loader, remembering the line each entry came from
// and the line the loader stopped at.
#pragma once

#include "data/dict_data_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct EntryLine {
    int line = 0; // 1-based
    std::string key;
    std::string value;
};

class TracedDataFile : public rs::DictDataFile {
  public:
    using rs::DictDataFile::DictDataFile;

    // Every key=value line accepted, in file order (a key set twice is listed twice).
    const std::vector<EntryLine>& entryLines() const { return entryLines_; }
    // The line the value in effect for key comes from (the last one); 0 when the key is absent.
    int lineOf(std::string_view key) const;
    // The line that stopped the load, 0 when none did, and its text.
    int badLine() const { return badLine_; }
    const std::string& badLineText() const { return badLineText_; }

  protected:
    bool parseLine(std::string_view line) override;

  private:
    int lineNumber_ = 0;
    int badLine_ = 0;
    std::string badLineText_;
    std::vector<EntryLine> entryLines_;
};

} // namespace tool
