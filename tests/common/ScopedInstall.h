// Installs a fake at a process-wide installation point for one scope and puts
// back what was installed before, also when the test fails half-way:
//
//     RecordingHost host;                         // installs itself
//     ScopedInstall limits(InstallPlcModelLimits, &table);
//     ScopedInstall store(InstallProjectConfigStore, &ownStore);
//     ScopedInstall<PkgMsgReceiver> slot1([](PkgMsgReceiver r) { return InstallPkgMsgReceiver(1, r); }, Keep);
//
// Scopes nest: the inner one gives the outer one's fake back.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

template <class T>
class ScopedInstall
{
public:
    using Installer = std::function<T(T)>;

    ScopedInstall(Installer install, std::type_identity_t<T> value)
        : install_(std::move(install)), previous_(install_(value))
    {
    }
    ~ScopedInstall() { install_(previous_); }

    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

    // What was installed before this scope.
    T Previous() const { return previous_; }

private:
    Installer install_;
    T previous_;
};

template <class T>
ScopedInstall(T (*)(T), std::type_identity_t<T>) -> ScopedInstall<T>;
