#pragma once

/// For a component of the application object that must set itself up for the new profile after every login.
class IInitializable {
public:
    virtual void Init() = 0;

protected:
    ~IInitializable() = default;
};
