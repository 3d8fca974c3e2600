#pragma once

namespace engine {

// Anything the shared animation clock advances once per frame.
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

} // namespace engine
