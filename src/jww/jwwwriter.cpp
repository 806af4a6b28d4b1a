#include "jww/jwwwriter.h"

#include <new>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/headersection.h"
#include "jww/jwwversion.h"
#include "jww/objectsections.h"
#include "jww/objectstream.h"
#include "jww/saveplan.h"

namespace vellimor {

TStatus WriteJww(ByteWriter& out, const TJwwData& doc, int32_t version) {
    try {
        const TSavePlan plan = PlanSave(doc);
        WriteHeader(out, doc, version);
        TStreamState st;
        st.Version = version;
        WriteCount(out, uint32_t(doc.EntityCount()));
        WriteEntityList(out, st, doc, plan.BlockNumbers);
        WriteBlockDefList(out, st, doc, plan);
        if (HasImages(version))
            WriteImageSection(out, doc, plan);
        return TStatus::Success();
    } catch (const TJwwWriteError& e) {
        return TStatus::Failure(e.Why);
    } catch (const std::bad_alloc&) {
        return TStatus::NoMemory();
    }
}

} // namespace vellimor
