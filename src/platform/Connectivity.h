#pragma once

namespace platform {

// "Is there a network connection?" The program asks this at start-up and
// before it uploads or creates projects. Injectable, so that tests can say
// yes or no whatever the machine they run on.
class Connectivity {
public:
    virtual ~Connectivity() = default;
    virtual bool isConnected() const = 0;
};

// The machine's own answer: some network interface is up and running and is
// not the loopback. Like the system question it replaces, this says that a
// network is there, not that a given server can be reached. Asked of the
// system directly (getifaddrs), so that the start needs no network library.
class SystemConnectivity : public Connectivity {
public:
    bool isConnected() const override;

    // The rule for one interface: its IFF_* flags and its ARPHRD_* hardware
    // type.
    static bool counts(unsigned flags, unsigned short hardwareType);
};

// A fixed answer, for tests and for running without a network check.
class FixedConnectivity : public Connectivity {
public:
    explicit FixedConnectivity(bool connected) : connected_(connected) {}
    bool isConnected() const override { return connected_; }
    void setConnected(bool connected) { connected_ = connected; }

private:
    bool connected_;
};

} // namespace platform
