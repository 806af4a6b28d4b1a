#include "document/status.h"

namespace vellimor {

const char* LoadStageName(TLoadStage stage) {
    switch (stage) {
    case TLoadStage::NotStarted:
        return "opening";
    case TLoadStage::Header:
        return "header";
    case TLoadStage::Entities:
        return "entity list";
    case TLoadStage::BlockDefs:
        return "block definition list";
    case TLoadStage::Images:
        return "bound images";
    case TLoadStage::BlockTree:
        return "block tree";
    case TLoadStage::Complete:
        return "complete drawing";
    }
    return "";
}

} // namespace vellimor
