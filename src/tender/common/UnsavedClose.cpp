/*
 * Decides whether a window may close: without unsaved work nothing is asked, and a failed store
 * keeps it open just as a cancel does.
 */
#include "tender/common/UnsavedClose.h"

#include "comparison/sheet/UnsavedWork.h"

namespace tender {

bool mayCloseAfterAsking(bool unsavedWork, const std::function<bool()>& store) {
    if (!unsavedWork)
        return true;
    switch (comparison::askStoreChanges()) {
    case comparison::UnsavedAnswer::Store:
        return store();
    case comparison::UnsavedAnswer::Drop:
        return true;
    case comparison::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace tender
