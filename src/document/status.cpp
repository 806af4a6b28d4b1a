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

namespace vellimor {

TMessage LoadStageText(TLoadStage stage) {
    switch (stage) {
    case TLoadStage::NotStarted:
        return TMessage::StageOpening;
    case TLoadStage::Header:
        return TMessage::StageHeader;
    case TLoadStage::Entities:
        return TMessage::StageEntities;
    case TLoadStage::BlockDefs:
        return TMessage::StageBlockDefs;
    case TLoadStage::Images:
        return TMessage::StageImages;
    case TLoadStage::BlockTree:
        return TMessage::StageBlockTree;
    case TLoadStage::Complete:
        break;
    }
    return TMessage::StageComplete;
}

} // namespace vellimor
