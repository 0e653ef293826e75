// What the compiler reads and writes of the device parameter image: five
// parameter blocks it mirrors into the project's parameter record, and the key
// and value hash of the whole image that goes to the controller. The device
// configuration implements it; until one is installed a stand-in keeps the
// blocks in memory and has no hash to build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t DevParam_InFilterBytes = 8;
constexpr size_t DevParam_OutFreezeBytes = 18;
constexpr size_t DevParam_PwdBytes = 10;
constexpr size_t DevParam_McuBytes = 6;
constexpr size_t DevParam_RetentiveBytes = 100;

class IDevParamImage
{
public:
    virtual ~IDevParamImage() = default;

    // The blocks (mcu.InFillter, mcu.OutFreeze, mcu.pwd, mcu.mcu, mcu.Retentive),
    // each of its fixed size above.
    virtual const uint8_t* GetInFilter() = 0;
    virtual const uint8_t* GetOutFreeze() = 0;
    virtual const uint8_t* GetPwd() = 0;
    virtual const uint8_t* GetMcu() = 0;
    virtual const uint8_t* GetRetentive() = 0;
    // Copy `length` bytes into the start of a block (at most the block's size).
    virtual void SetInFilter(const uint8_t* bytes, size_t length) = 0;
    virtual void SetOutFreeze(const uint8_t* bytes, size_t length) = 0;
    virtual void SetPwd(const uint8_t* bytes, size_t length) = 0;
    virtual void SetRetentive(const uint8_t* bytes, size_t length) = 0;
    // Empties `out` and writes the hash of the whole image into it: 0, or -1
    // when it cannot be built.
    virtual int HashBuild(std::vector<unsigned char>& out) = 0;
};

// The installed image (InstallDevParamImage, ladder/InstallPoints.h; the stand-in
// until one is installed). A compile reads and writes the image its session was given.
IDevParamImage& DevParamImage();

// The blocks of the installed image.
inline const uint8_t* DevParam_GetInFillter() { return DevParamImage().GetInFilter(); }
inline const uint8_t* DevParam_GetOutFreeze() { return DevParamImage().GetOutFreeze(); }
inline const uint8_t* DevParam_GetPwd() { return DevParamImage().GetPwd(); }
inline const uint8_t* DevParam_GetMcu() { return DevParamImage().GetMcu(); }
inline const uint8_t* DevParam_GetRetentive() { return DevParamImage().GetRetentive(); }
inline void DevParam_SetInFillter(const uint8_t* b, size_t n) { DevParamImage().SetInFilter(b, n); }
inline void DevParam_SetOutFreeze(const uint8_t* b, size_t n) { DevParamImage().SetOutFreeze(b, n); }
inline void DevParam_SetPwd(const uint8_t* b, size_t n) { DevParamImage().SetPwd(b, n); }
inline void DevParam_SetRetentive(const uint8_t* b, size_t n) { DevParamImage().SetRetentive(b, n); }
inline int DevParam_HashBuild(std::vector<unsigned char>& out) { return DevParamImage().HashBuild(out); }

// The blocks in memory, for the stand-in and for tests; HashBuild gives the
// `hash` member (or -1 while `hashResult` says so).
class CDevParamBlocks : public IDevParamImage
{
public:
    const uint8_t* GetInFilter() override { return inFilter; }
    const uint8_t* GetOutFreeze() override { return outFreeze; }
    const uint8_t* GetPwd() override { return pwd; }
    const uint8_t* GetMcu() override { return mcu; }
    const uint8_t* GetRetentive() override { return retentive; }
    void SetInFilter(const uint8_t* b, size_t n) override { Copy(inFilter, sizeof inFilter, b, n); }
    void SetOutFreeze(const uint8_t* b, size_t n) override { Copy(outFreeze, sizeof outFreeze, b, n); }
    void SetPwd(const uint8_t* b, size_t n) override { Copy(pwd, sizeof pwd, b, n); }
    void SetRetentive(const uint8_t* b, size_t n) override { Copy(retentive, sizeof retentive, b, n); }
    int HashBuild(std::vector<unsigned char>& out) override;

    uint8_t inFilter[DevParam_InFilterBytes] = {};
    uint8_t outFreeze[DevParam_OutFreezeBytes] = {};
    uint8_t pwd[DevParam_PwdBytes] = {};
    uint8_t mcu[DevParam_McuBytes] = {};
    uint8_t retentive[DevParam_RetentiveBytes] = {};
    std::vector<unsigned char> hash;
    int hashResult = -1;

private:
    static void Copy(uint8_t* dst, size_t size, const uint8_t* src, size_t n);
};
