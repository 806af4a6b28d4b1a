#include "document/status.h"

namespace vellimor {

std::string LoadStageName(TLoadStage stage) {
    return MessageIn(TLanguage::English, LoadStageText(stage));
}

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
