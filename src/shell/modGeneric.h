#pragma once

#include <QString>

#include "platform/Registry.h"

// The program's start-up and its connection probe.

// The entry point: settles the application-wide state, refuses a second
// instance, probes the connection behind the splash, opens the database,
// makes the Facebook client (FacebookClient::create), signs the user in when
// no valid account is stored, shows the hidden host window and the main
// window and starts the Internet check. Returns once the program runs on
// events; every road that ends the program ends it inside.
void Main();

// Sends one connection probe. The first probe after start (while
// byteConnectionChecked is 0) is waited for, at most
// probeWaitLimit() ms, after which the program counts as offline; every
// later call returns at once and the answer sets blnOnline when it comes.
void TestFacebookConnection();
// The bound on the first probe's wait (10000 ms unless set).
int probeWaitLimit();
void setProbeWaitLimit(int milliseconds);

// True when the key can be opened for reading.
bool RegistryKeyExists(platform::Registry::Root root, const QString &path);
// Deletes the key with all its subkeys; a path ending in "\" is the same key.
// Reports nothing: a key that cannot be deleted stays.
void DeleteRegistryKey(platform::Registry::Root root, QString path);
// Deletes every subkey of the key, depth first, but not the key itself.
void DeleteRegistrySubKeys(platform::Registry::Root root, const QString &path);

// Lets go of the lock that marks this process as the running instance. The
// program keeps it until it ends; tests that start the program more than
// once let it go in between.
void releaseInstanceLock();
