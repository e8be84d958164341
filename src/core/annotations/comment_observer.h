#pragma once
// Changes of the stored comments reach the windows that show them: the text windows' editors and
// the comments window tell the list whenever they add, change, place or delete a comment.
#include "core/common/observer.h"

#include <cstdint>
#include <string>

namespace core {

struct TCommentChange {
    enum TKind { Added, Edited, Placed, Deleted };
    TKind Kind = Added;
    std::string Base; // the base name of the text's annotation files (annotation_names.h)
    int32_t Number = 0;

    bool operator==(const TCommentChange &) const = default;
};

class TCommentObserver {
public:
    virtual ~TCommentObserver() = default;
    virtual void CommentChanged(const TCommentChange &change) = 0;
};

using TCommentObservers = TObservers<TCommentObserver>;

} // namespace core
