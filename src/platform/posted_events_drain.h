#pragma once

// Ends after everything declared after it and before the application object declared before
// it: what the sound stack's objects posted on their way out (deferred deletes, queued stream
// and device notices) is handled while the application and its event dispatcher still exist,
// instead of being left to the process's exit; and a media pipeline still winding down ends
// before the process does.
class PostedEventsDrain final {
public:
    PostedEventsDrain() = default;
    ~PostedEventsDrain();
    PostedEventsDrain(const PostedEventsDrain&) = delete;
    PostedEventsDrain& operator=(const PostedEventsDrain&) = delete;
};
