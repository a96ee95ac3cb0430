// The fake web services, one line each. FAKE_SERVICE(Name) stands for
// `void registerNameRoutes(FakeServer &server)`, defined in NameRoutes.cpp in
// this folder, which the server calls when it starts. Adding a service is
// adding its file and one line here. No include guard: FakeServer.cpp reads
// this list twice.
FAKE_SERVICE(Graph)
FAKE_SERVICE(Facebook)
FAKE_SERVICE(Shortener)
FAKE_SERVICE(Dropbox)
FAKE_SERVICE(Google)
FAKE_SERVICE(PrintService)
