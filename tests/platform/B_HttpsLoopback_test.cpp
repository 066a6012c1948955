// TLS verification exercised: the loopback server serves HTTPS with a certificate signed by a CA the test
// makes at run time. The client refuses it as untrusted, and accepts it once the setting names that CA.
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Lets unique_ptr release an OpenSSL key through the library's own function, so the key is freed
// on each way out of a test, including a failed ASSERT. CertFree does the same for certificates.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// The context names the issuer and the subject because some values are computed from them: "hash"
// uses the subject's key and "keyid" the issuer's. X509_add_ext stores a copy, so the extension
// made here still has to be freed; -1 appends it at the end.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr) << value;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for the key, signed by the issuer (itself when none), valid from an hour ago for a day.
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    Cert cert(X509_new());
    // Version numbers are stored from zero, so 2 means X.509 version 3, the one that allows
    // extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Both offsets are seconds from now. Starting an hour in the past keeps small clock
    // differences from making the certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509* signer = issuer != nullptr ? issuer : cert.get();
    // For a self-signed certificate the signer is the certificate itself, so its subject name has
    // to be filled in before it is copied here as the issuer name.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (issuer == nullptr) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        // The key identifier is derived from the public key set above. A leaf's "keyid" extension
        // is later read from the issuer's identifier, so the CA must be made with this extension
        // before any leaf is.
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers everything set before it; a later change
    // would make it invalid.
    X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256());
    return cert;
}

// Either pointer may be null, and that part is then left out, so one helper writes both
// certificate files and key files. The key is stored without a passphrase, since no cipher is
// given.
void WritePem(const fs::path& path, X509* cert, EVP_PKEY* key) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    if (cert != nullptr)
        PEM_write_X509(file, cert);
    if (key != nullptr)
        PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
}

// Each call makes its own client, so no connection from an earlier fetch is reused and the TLS
// check happens anew. If the time runs out, the response is returned as it stands, and the
// caller's checks report it.
platform::HttpResponse Fetch(const std::string& url) {
    platform::HttpClient client;
    const platform::HttpRequest request = client.Get(url, 10s);
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return request.Response();
}

TEST(HttpsLoopback, AnUntrustedPeerIsRefusedAndTheTestsCaGivenThroughTheSettingIsTrusted) {
    const Key caKey(EVP_EC_gen("P-256"));
    const Key serverKey(EVP_EC_gen("P-256"));
    ASSERT_TRUE(caKey && serverKey);
    // The CA signs itself, as it has no issuer. The leaf below is signed with the CA's key and has
    // its own serial number, since serials must differ under one issuer.
    const Cert ca = MakeCert(caKey.get(), "pexla test CA", nullptr, nullptr, 1);
    const Cert leaf = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2);
    const fs::path dir = pexla_test::DataDir();
    WritePem(dir / "ca.pem", ca.get(), nullptr);
    WritePem(dir / "server.pem", leaf.get(), nullptr);
    WritePem(dir / "server.key", nullptr, serverKey.get());

    httplib::SSLServer server((dir / "server.pem").c_str(), (dir / "server.key").c_str());
    ASSERT_TRUE(server.is_valid());
    server.set_keep_alive_max_count(1);
    server.Get("/secure", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("over TLS", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known here and connections can be
    // queued. listen_after_bind blocks until the server is stopped, which is why it runs on its
    // own thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(1ms);
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/secure";

    // The setting does not name the CA yet, so the handshake must fail. The error has to mention
    // the certificate, to rule out failures of another kind, such as a refused connection.
    const platform::HttpResponse untrusted = Fetch(url);
    EXPECT_EQ(untrusted.result, platform::HttpResult::ConnectionError);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
    EXPECT_TRUE(untrusted.body.empty());

    // Only the setting changes between the two fetches; server, certificate and address stay the
    // same, so the different result can come only from the trusted CA.
    platform::Settings::SetForTest("tlsCaFile", (dir / "ca.pem").string());
    const platform::HttpResponse trusted = Fetch(url);
    EXPECT_EQ(trusted.result, platform::HttpResult::Success) << trusted.error;
    EXPECT_EQ(trusted.body, "over TLS");

    // A trusted certificate for another name: "localhost" reaches the same server, but is not in it.
    const platform::HttpResponse otherName = Fetch("https://localhost:" + std::to_string(port) + "/secure");
    EXPECT_EQ(otherName.result, platform::HttpResult::ConnectionError);
    EXPECT_NE(otherName.error.find("localhost"), std::string::npos) << otherName.error;

    // The thread has to be joined before it goes out of scope, since destroying a joinable
    // std::thread ends the program. For that reason the checks made while it runs are EXPECTs: an
    // ASSERT would return early and skip these two lines.
    server.stop();
    serving.join();
}

}  // namespace
