#include "geometry/sincos.h"

#include <cstdint>
#include <cstring>

#include "geometry/constants.h"
#include "geometry/wideint.h"

namespace vellimor {

namespace {

using namespace wideint;

// The tables below were computed with 24000-bit arithmetic.
// 2/pi, 20480 bits: word w holds the bits of weight 2^-(64w+1) to 2^-(64w+64).
constexpr uint64_t TwoOverPiBits[320] = {
    0xa2f9836e4e441529ull, 0xfc2757d1f534ddc0ull, 0xdb6295993c439041ull, 0xfe5163abdebbc561ull,
    0xb7246e3a424dd2e0ull, 0x06492eea09d1921cull, 0xfe1deb1cb129a73eull, 0xe88235f52ebb4484ull,
    0xe99c7026b45f7e41ull, 0x3991d639835339f4ull, 0x9c845f8bbdf9283bull, 0x1ff897ffde05980full,
    0xef2f118b5a0a6d1full, 0x6d367ecf27cb09b7ull, 0x4f463f669e5fea2dull, 0x7527bac7ebe5f17bull,
    0x3d0739f78a5292eaull, 0x6bfb5fb11f8d5d08ull, 0x56033046fc7b6babull, 0xf0cfbc209af4361dull,
    0xa9e391615ee61b08ull, 0x6599855f14a06840ull, 0x8dffd8804d732731ull, 0x06061556ca73a8c9ull,
    0x60e27bc08c6b47c4ull, 0x19c367cddce8092aull, 0x8359c4768b961ca6ull, 0xddaf44d15719053eull,
    0xa5ff07053f7e33e8ull, 0x32c2de4f98327dbbull, 0xc33d26ef6b1e5ef8ull, 0x9f3a1f35caf27f1dull,
    0x87f121907c7c246aull, 0xfa6ed5772d30433bull, 0x15c614b59d19c3c2ull, 0xc4ad414d2c5d000cull,
    0x467d862d71e39ac6ull, 0x9b0062337cd2b497ull, 0xa7b4d55537f63ed7ull, 0x1810a3fc764d2a9dull,
    0x64abd770f87c6357ull, 0xb07ae715175649c0ull, 0xd9d63b3884a7cb23ull, 0x24778ad623545ab9ull,
    0x1f001b0af1dfce19ull, 0xff319f6a1e666157ull, 0x9947fbacd87f7eb7ull, 0x652289e83260bfe6ull,
    0xcdc4ef09366cd43full, 0x5dd7de16de3b5892ull, 0x9bde2822d2e88628ull, 0x4d58e232cac616e3ull,
    0x08cb7de050c017a7ull, 0x1df35be01834132eull, 0x6212830148835b8eull, 0xf57fb0adf2e91e43ull,
    0x4a48d36710d8ddaaull, 0x425faece616aa428ull, 0x0ab499d3f2a6067full, 0x775c83c2a3883c61ull,
    0x78738a5a8cafbdd7ull, 0x6f63a62dcbbff4efull, 0x818d67c12645ca55ull, 0x36d9cad2a8288d61ull,
    0xc277c9121426049bull, 0x4612c459c444c5c8ull, 0x91b24df31700ad43ull, 0xd4e5492910d5fdfcull,
    0xbe00cc941eeece70ull, 0xf53e1380f1ecc3e7ull, 0xb328f8c79405933eull, 0x71c1b3092ef3450bull,
    0x9c12887b20ab9fb5ull, 0x2ec292472f327b6dull, 0x550c90a7721fe76bull, 0x96cb314a1679e279ull,
    0x4189dff49794e884ull, 0xe6e29731996bed88ull, 0x365f5f0efdbbb49aull, 0x486ca46742727132ull,
    0x5d8db8159f09e5bcull, 0x25318d3974f71c05ull, 0x30010c0d68084b58ull, 0xee2c90aa4702e774ull,
    0x24d6bda67df77248ull, 0x6eef169fa6948ef6ull, 0x91b45153d1f20acfull, 0x3398207e4bf56863ull,
    0xb25f3edd035d407full, 0x8985295255c06437ull, 0x10d86d324832754cull, 0x5bd4714e6e5445c1ull,
    0x090b69f52ad56614ull, 0x9d072750045ddb3bull, 0xb4c576ea17f9877dull, 0x6b49ba271d296996ull,
    0xacccc65414ad6ae2ull, 0x9089d98850722cbeull, 0xa4049407777030f3ull, 0x27fc00a871ea49c2ull,
    0x663de06483dd9797ull, 0x3fa3fd94438c860dull, 0xde41319d39928c70ull, 0xdde7b7173bdf082bull,
    0x3715a0805c93805aull, 0x921110d8e80faf80ull, 0x6c4bffdb0f903876ull, 0x185915a562bbcb61ull,
    0xb989c7bd401004f2ull, 0xd2277549f6b6ebbbull, 0x22dbaa140a2f2689ull, 0x768364333b091a94ull,
    0x0eaa3a51c2a31daeull, 0xedaf12265c4dc26dull, 0x9c7a2d9756c0833full, 0x03f6f0098c402b99ull,
    0x316d07b43915200cull, 0x5bc3d8c492f54badull, 0xc6a5ca4ecd37a736ull, 0xa9e69492ab6842ddull,
    0xde6319ef8c76528bull, 0x6837dbfcaba1ae31ull, 0x15dfa1ae00dafb0cull, 0x664d64b705ed3065ull,
    0x29bf56573aff47b9ull, 0xf96af3be75df9328ull, 0x3080abf68c6615cbull, 0x040622fa1de4d9a4ull,
    0xb33d8f1b5709cd36ull, 0xe9424ea4be13b523ull, 0x331aaaf0a8654fa5ull, 0xc1d20f3f0bcd785bull,
    0x76f923048b7b7217ull, 0x8953a6c6e26e6f00ull, 0xebef584a9bb7dac4ull, 0xba66aacfcf761d02ull,
    0xd12df1b1c1998c77ull, 0xadc3da4886a05df7ull, 0xf480c62ff0ac9aecull, 0xddbc5c3f6dded01full,
    0xc790b6db2a3a25a3ull, 0x9aaf009353ad0457ull, 0xb6b42d297e804ba7ull, 0x07da0eaa76a1597bull,
    0x2a12162db7dcfde5ull, 0xfafedb89fdbe896cull, 0x76e4fca90670803eull, 0x156e85ff87fd073eull,
    0x2833676186182aeaull, 0xbd4dafe7b36e6d8full, 0x3967955bbf3148d7ull, 0x8416df30432dc735ull,
    0x6125ce70c9b8cb30ull, 0xfd6cbfa200a4e46cull, 0x05a0dd5a476f21d2ull, 0x1262845cb9496170ull,
    0xe0566b0152993755ull, 0x50b7d51ec4f1335full, 0x6e13e4305da92e85ull, 0xc3b21d3632a1a4b7ull,
    0x08d4b1ea21f716e4ull, 0x698f77ff2780030cull, 0x2d408da0cd4f99a5ull, 0x20d3a2b30a5d2f42ull,
    0xf9b4cbda11d0be7dull, 0xc1db9bbd17ab81a2ull, 0xca5c6a0817552e55ull, 0x0027f0147f8607e1ull,
    0x640b148d4196debeull, 0x872afddab6256b34ull, 0x897bfef3059ebfb9ull, 0x4f6a68a82a4a5ac4ull,
    0x4fbcf82d985ad795ull, 0xc7f48d4d0da63a20ull, 0x5f57a4b13f149538ull, 0x800120cc86dd71b6ull,
    0xdec9f560bf11654dull, 0x6b0701acb08cd0c0ull, 0xb24855510efb1ec3ull, 0x72953b06a33540c0ull,
    0x7bdc06cc45e0fa29ull, 0x4ec8cad641f3e8deull, 0x647cd8649b31bed9ull, 0xc397a4d45877c5e3ull,
    0x6913daf03c3aba46ull, 0x18465f7555f5bdd2ull, 0xc6926e5d2eaced44ull, 0x0e423e1c87c461e9ull,
    0xfd29f3d6e7ca7c22ull, 0x35916fc5e0088dd7ull, 0xffe26a6ec6fdb0c1ull, 0x0893745d7cb2ad6bull,
    0x9d6ecd7b723e6a11ull, 0xc6a9cff7df7329baull, 0xc9b55100b70db2e2ull, 0x24ba74607de58ad8ull,
    0x742c150d0c188194ull, 0x667e162901767a9full, 0xbefdfdef4556367eull, 0xd913d9ecb9ba8bfcull,
    0x97c427a831c36ef1ull, 0x36c59456a8d8b5a8ull, 0xb40ecccf2d891234ull, 0x576f89562ce3ce99ull,
    0xb920d6aa5e6b9c2aull, 0x3ecc5f114a0bfdfbull, 0xf4e16d3b8e2c86e2ull, 0x84d4e9a9b4fcd1eeull,
    0xefc9352e61392f44ull, 0x2138c8d91b0afc81ull, 0x6a4afbd81c2f84b4ull, 0x538c994ecc2254dcull,
    0x552ad6c6c096190bull, 0xb8701a649569605aull, 0x26ee523f0f117f11ull, 0xb5f4f5cbfc2dbc34ull,
    0xeebc34cc5de8605eull, 0xdd9b8e67ef3392b8ull, 0x17c99b5861bc57e1ull, 0xc68351103ed84871ull,
    0xdddd1c2da118af46ull, 0x2c21d7f359987ad9ull, 0xc0549efa864ffc06ull, 0x56ae79e536228922ull,
    0xad38dc9367aae855ull, 0x3826829be7caa40dull, 0x51b133990ed7a948ull, 0x0569f0b265a7887full,
    0x974c8836d1f9b392ull, 0x214a827b21cf98dcull, 0x9f405547dc3a74e1ull, 0x42eb67df9dfe5fd4ull,
    0x5ea4677b7aacbaa2ull, 0xf65523882b55ba41ull, 0x086e59862a218347ull, 0x39e6e389d49ee540ull,
    0xfb49e956ffca0f1cull, 0x8a59c52bfa94c5c1ull, 0xd3cfc50fae5adb86ull, 0xc5476243853b8621ull,
    0x94792c8761107b4cull, 0x2a1a2c8012bf4390ull, 0x2688893c78e4c4a8ull, 0x7bdbe5c23ac4eaf4ull,
    0x268a67f7bf920d2bull, 0xa365b1933d0b7cbdull, 0xdc51a463dd27dde1ull, 0x6919949a9529a828ull,
    0xce68b4ed09209f44ull, 0xca984e638270237cull, 0x7e32b90f8ef5a7e7ull, 0x561408f1212a9db5ull,
    0x4d7e6f5119a5abf9ull, 0xb5d6df8261dd9602ull, 0x36169f3ac4a1a283ull, 0x6ded727a8d39a9b8ull,
    0x825c326b5b2746edull, 0x34007700d255f4fcull, 0x4d59018071e0e13full, 0x89b295f364a8f1aeull,
    0xa74b38fc4ceab2bbull, 0x47270babc3a734baull, 0x6052dd34f8563aebull, 0x7e8a31bb365895b7ull,
    0x47f7a994c3aad392ull, 0x251e7f3ed8974ebbull, 0xa94fd8ae01e661b4ull, 0x393d8ea523aa3306ull,
    0x8e1633b53bb1881dull, 0x3a9d4013d0cc1be5ull, 0xf862e73bf28f39b5ull, 0xbf0bc23522747ea2ull,
    0x47c0d52d1f19add3ull, 0x9094df9311d0b42bull, 0x25496db2e264b25eull, 0xf1353bc6a41a4ad0ull,
    0xaac92e64e8865730ull, 0x91982cfb311b1a08ull, 0x728bbdcee160e142ull, 0xeb641dd0bba3e559ull,
    0xd4597b8c2a4483f3ull, 0x32baf848672c8d1bull, 0x2fa9b050f3ddf9f5ull, 0x73db61b4fe233e6cull,
    0x41a6eea318775a26ull, 0xbc5e5ccea70894dcull, 0x57e20196f1e839beull, 0x48515d2d2f4e9555ull,
    0xd96ec2e7d7556304ull, 0xe0c02e0efc40a0bbull, 0xf9b37125a7222dfbull, 0xf619d8838c1c6619ull,
    0xe6b20d55bb513779ull, 0xe809af91490d73deull, 0x0b0da5ce7f58ac19ull, 0x347246677a1a139eull,
    0x26bc4555e7585cb5ull, 0x711d14486991480dull, 0x6056adabd62f6496ull, 0xee0c212ff35d6d88ull,
    0xa6768495651eab9eull, 0x0a4ddefe57101083ull, 0x6a39f8ea319e381dull, 0xeac8b1cac96b37f2ull,
    0x1ed505e99847439full, 0xc56c0331b73b8bf8ull, 0x86e56a8dc3436230ull, 0xe793cfd56a8f2d73ull,
    0x30051af021a09fcbull, 0x7415a1d56b236ff7ull, 0x252f4bc7b8a5917full, 0xac595c55de212c38ull,
    0xb132965cff503662ull, 0x62fa7b16f4d9a62aull, 0xcfe7f07403d4d604ull, 0x6fd91631b1bfcbb4ull,
    0x505bd7c80ce1946bull, 0xd6434fd91cdf4543ull, 0x5f3453e2b5aac9aeull, 0xc8131485f9d2bfbaull,
};
// sin(k pi/128) and cos(k pi/128), k = 0 to 63, rounded to units of 2^-124.
constexpr TFix SinTable[64] = {
    Fix(0x0000000000000000ull, 0x0000000000000000ull),
    Fix(0x00648557de8d99f7ull, 0xe4e29cf6e5fed068ull),
    Fix(0x00c8fb2f886ec09full, 0x376a17954b2b7c51ull),
    Fix(0x012d52092ce19f5cull, 0xcbeeeae8129a786cull),
    Fix(0x01917a6bc29b42beull, 0x1d8e72d912977ee7ull),
    Fix(0x01f564e56a9730e3ull, 0x44e08e535cadaf14ull),
    Fix(0x0259020dd1cc2744ull, 0x4c002a2684781f08ull),
    Fix(0x02bc42889167f8caull, 0x98ffbbceed62c7c4ull),
    Fix(0x031f17078d34c156ull, 0xc9732300393f3361ull),
    Fix(0x0381704d4fc9ec5full, 0x943af186b79b2a0full),
    Fix(0x03e33f2f642be355ull, 0xe90887712e9dc966ull),
    Fix(0x04447498ac7d9dd8ull, 0x24c20ab7aa99a218ull),
    Fix(0x04a5018bb567c16aull, 0x2d725d3b9ed35fbbull),
    Fix(0x0504d72505d98050ull, 0xc97c4afa25181e60ull),
    Fix(0x0563e69d6ac7f73full, 0x8408fca9cc277fc2ull),
    Fix(0x05c2214c3e9167abull, 0xb4e61f79b3a36f1eull),
    Fix(0x061f78a9abaa58b4ull, 0x698916152cf7eee2ull),
    Fix(0x067bde50ea3b628bull, 0x6d409485edd56b17ull),
    Fix(0x06d744027857300aull, 0xd9b165cba0c17182ull),
    Fix(0x07319ba64c711785ull, 0xa1439670dfe3d68eull),
    Fix(0x078ad74e01bd8ec7ull, 0x8362474f1a105879ull),
    Fix(0x07e2e936fe26ae7eull, 0xd13e03e4889485c7ull),
    Fix(0x0839c3cc917ff6cbull, 0x4bfd79717f2880acull),
    Fix(0x088f59aa0da59142ull, 0x1b892ca8361d8c85ull),
    Fix(0x08e39d9cd7346436ull, 0x4bba4cfecbff5486ull),
    Fix(0x093682a66e896f54ull, 0x4b17821911e71c17ull),
    Fix(0x0987fbfe70b81a70ull, 0x819cec845ac87a5cull),
    Fix(0x09d7fd1490285c9eull, 0x3e25e39549638ae6ull),
    Fix(0x0a267992848eeb0cull, 0x03b5167ee359a235ull),
    Fix(0x0a73655df1f2f489ull, 0xe149f6e75993468aull),
    Fix(0x0abeb49a46764fd1ull, 0x51becda8089c1a95ull),
    Fix(0x0b085baa8e966f6dull, 0xae4cad00d5c94bcdull),
    Fix(0x0b504f333f9de648ull, 0x4597d89b3754abeaull),
    Fix(0x0b96841bf7ffcb21ull, 0xa9de1e3b22b8bf4eull),
    Fix(0x0bdaef913557d76full, 0x0ac85320f528d6d6ull),
    Fix(0x0c1d8705ffcbb6e9ull, 0x0bdf0715cb8b20bdull),
    Fix(0x0c5e40358a8ba05aull, 0x743da25d99267327ull),
    Fix(0x0c9d1124c931fda7ull, 0xa8335241be169322ull),
    Fix(0x0cd9f023f9c3a059ull, 0xe23af31db7179a4bull),
    Fix(0x0d14d3d02313c0eeull, 0xd744fea20e8abef9ull),
    Fix(0x0d4db3148750d181ull, 0x9f630e8b6dac83e7ull),
    Fix(0x0d84852c0a80ffcdull, 0xb24b9fe00663574aull),
    Fix(0x0db941a28cb71ec8ull, 0x72c19b63253da440ull),
    Fix(0x0debe05637ca94cfull, 0xb4b19aa71fec3ae7ull),
    Fix(0x0e1c5978c05ed869ull, 0x1f4e8a8372f8c581ull),
    Fix(0x0e4aa5909a08fa7bull, 0x4122785ae67f5516ull),
    Fix(0x0e76bd7a1e63b978ull, 0x6125129529d48a93ull),
    Fix(0x0ea09a68a6e49cd6ull, 0x215ad45b4a1b5e82ull),
    Fix(0x0ec835e79946a314ull, 0x57e610231ac1d618ull),
    Fix(0x0eed89db66611e30ull, 0x786f8c20fb664b02ull),
    Fix(0x0f1090827b43725full, 0xd67127db35b28731ull),
    Fix(0x0f314476247088f7ull, 0x4a5486bdc455d56aull),
    Fix(0x0f4fa0ab6316ed2eull, 0xc163c5c7f03b718cull),
    Fix(0x0f6ba073b424b19eull, 0x82c791f59cc1ffc2ull),
    Fix(0x0f853f7dc9186b95ull, 0x2c7adc6b4988891cull),
    Fix(0x0f9c79d63272c462ull, 0x84504ae08d19b298ull),
    Fix(0x0fb14be7fbae5815ull, 0x62172a361fd2a723ull),
    Fix(0x0fc3b27d38a5d49aull, 0xb256778ffcb5c177ull),
    Fix(0x0fd3aabf84528b50ull, 0xbeae6bd951c1dabcull),
    Fix(0x0fe1323870cfe9a3ull, 0xd90cd1d959db674full),
    Fix(0x0fec46d1e89292cfull, 0x041390efdc726e9full),
    Fix(0x0ff4e6d680c41d0aull, 0x90f668633f1ab859ull),
    Fix(0x0ffb10f1bcb6bef1ull, 0xd421e8edaaf59454ull),
    Fix(0x0ffec4304266865dull, 0x9565755236696173ull),
};
constexpr TFix CosTable[64] = {
    Fix(0x1000000000000000ull, 0x0000000000000000ull),
    Fix(0x0ffec4304266865dull, 0x9565755236696173ull),
    Fix(0x0ffb10f1bcb6bef1ull, 0xd421e8edaaf59454ull),
    Fix(0x0ff4e6d680c41d0aull, 0x90f668633f1ab859ull),
    Fix(0x0fec46d1e89292cfull, 0x041390efdc726e9full),
    Fix(0x0fe1323870cfe9a3ull, 0xd90cd1d959db674full),
    Fix(0x0fd3aabf84528b50ull, 0xbeae6bd951c1dabcull),
    Fix(0x0fc3b27d38a5d49aull, 0xb256778ffcb5c177ull),
    Fix(0x0fb14be7fbae5815ull, 0x62172a361fd2a723ull),
    Fix(0x0f9c79d63272c462ull, 0x84504ae08d19b298ull),
    Fix(0x0f853f7dc9186b95ull, 0x2c7adc6b4988891cull),
    Fix(0x0f6ba073b424b19eull, 0x82c791f59cc1ffc2ull),
    Fix(0x0f4fa0ab6316ed2eull, 0xc163c5c7f03b718cull),
    Fix(0x0f314476247088f7ull, 0x4a5486bdc455d56aull),
    Fix(0x0f1090827b43725full, 0xd67127db35b28731ull),
    Fix(0x0eed89db66611e30ull, 0x786f8c20fb664b02ull),
    Fix(0x0ec835e79946a314ull, 0x57e610231ac1d618ull),
    Fix(0x0ea09a68a6e49cd6ull, 0x215ad45b4a1b5e82ull),
    Fix(0x0e76bd7a1e63b978ull, 0x6125129529d48a93ull),
    Fix(0x0e4aa5909a08fa7bull, 0x4122785ae67f5516ull),
    Fix(0x0e1c5978c05ed869ull, 0x1f4e8a8372f8c581ull),
    Fix(0x0debe05637ca94cfull, 0xb4b19aa71fec3ae7ull),
    Fix(0x0db941a28cb71ec8ull, 0x72c19b63253da440ull),
    Fix(0x0d84852c0a80ffcdull, 0xb24b9fe00663574aull),
    Fix(0x0d4db3148750d181ull, 0x9f630e8b6dac83e7ull),
    Fix(0x0d14d3d02313c0eeull, 0xd744fea20e8abef9ull),
    Fix(0x0cd9f023f9c3a059ull, 0xe23af31db7179a4bull),
    Fix(0x0c9d1124c931fda7ull, 0xa8335241be169322ull),
    Fix(0x0c5e40358a8ba05aull, 0x743da25d99267327ull),
    Fix(0x0c1d8705ffcbb6e9ull, 0x0bdf0715cb8b20bdull),
    Fix(0x0bdaef913557d76full, 0x0ac85320f528d6d6ull),
    Fix(0x0b96841bf7ffcb21ull, 0xa9de1e3b22b8bf4eull),
    Fix(0x0b504f333f9de648ull, 0x4597d89b3754abeaull),
    Fix(0x0b085baa8e966f6dull, 0xae4cad00d5c94bcdull),
    Fix(0x0abeb49a46764fd1ull, 0x51becda8089c1a95ull),
    Fix(0x0a73655df1f2f489ull, 0xe149f6e75993468aull),
    Fix(0x0a267992848eeb0cull, 0x03b5167ee359a235ull),
    Fix(0x09d7fd1490285c9eull, 0x3e25e39549638ae6ull),
    Fix(0x0987fbfe70b81a70ull, 0x819cec845ac87a5cull),
    Fix(0x093682a66e896f54ull, 0x4b17821911e71c17ull),
    Fix(0x08e39d9cd7346436ull, 0x4bba4cfecbff5486ull),
    Fix(0x088f59aa0da59142ull, 0x1b892ca8361d8c85ull),
    Fix(0x0839c3cc917ff6cbull, 0x4bfd79717f2880acull),
    Fix(0x07e2e936fe26ae7eull, 0xd13e03e4889485c7ull),
    Fix(0x078ad74e01bd8ec7ull, 0x8362474f1a105879ull),
    Fix(0x07319ba64c711785ull, 0xa1439670dfe3d68eull),
    Fix(0x06d744027857300aull, 0xd9b165cba0c17182ull),
    Fix(0x067bde50ea3b628bull, 0x6d409485edd56b17ull),
    Fix(0x061f78a9abaa58b4ull, 0x698916152cf7eee2ull),
    Fix(0x05c2214c3e9167abull, 0xb4e61f79b3a36f1eull),
    Fix(0x0563e69d6ac7f73full, 0x8408fca9cc277fc2ull),
    Fix(0x0504d72505d98050ull, 0xc97c4afa25181e60ull),
    Fix(0x04a5018bb567c16aull, 0x2d725d3b9ed35fbbull),
    Fix(0x04447498ac7d9dd8ull, 0x24c20ab7aa99a218ull),
    Fix(0x03e33f2f642be355ull, 0xe90887712e9dc966ull),
    Fix(0x0381704d4fc9ec5full, 0x943af186b79b2a0full),
    Fix(0x031f17078d34c156ull, 0xc9732300393f3361ull),
    Fix(0x02bc42889167f8caull, 0x98ffbbceed62c7c4ull),
    Fix(0x0259020dd1cc2744ull, 0x4c002a2684781f08ull),
    Fix(0x01f564e56a9730e3ull, 0x44e08e535cadaf14ull),
    Fix(0x01917a6bc29b42beull, 0x1d8e72d912977ee7ull),
    Fix(0x012d52092ce19f5cull, 0xcbeeeae8129a786cull),
    Fix(0x00c8fb2f886ec09full, 0x376a17954b2b7c51ull),
    Fix(0x00648557de8d99f7ull, 0xe4e29cf6e5fed068ull),
};

// 1/n! rounded to units of 2^-124, with the sign of the series' term.
constexpr TFix Coefficient(int n) {
    u128 factorial = 1;
    for (int i = 2; i <= n; ++i)
        factorial *= u128(i);
    const TFix c = TFix((u128(One) + factorial / 2) / factorial);
    return (n / 2) % 2 ? -c : c;
}

// Bits j to j + 64 * count - 1 of 2/pi (bit j of weight 2^-j), most
// significant word first.
void TwoOverPiWindow(int j, u64* words, int count) {
    const int first = (j - 1) / 64, shift = (j - 1) % 64;
    for (int k = 0; k < count; ++k) {
        const u64 a = TwoOverPiBits[first + k], b = TwoOverPiBits[first + k + 1];
        words[k] = shift ? (a << shift) | (b >> (64 - shift)) : a;
    }
}

// Where an argument's sine and cosine are the argument and one, or no
// numbers; false for the others.
bool Shortcut(const TParts& p, Real x, Real& sin, Real& cos) {
    if (p.Exponent == 0x7FFF || (p.Exponent != 0 && !(p.Significand >> 63))) {
        sin = cos = x - x; // an infinity, no number or an invalid encoding
        return true;
    }
    // Below 2^-33, x^2/6 and x^2/2 are less than a quarter of the last unit
    // of x and of 1 below 1: the rounded values are x and 1.
    if (p.Exponent < 16383 - 33) {
        sin = x;
        cos = 1;
        return true;
    }
    return false;
}

// The sine and cosine of N quarter turns plus an angle, from the angle's sine
// and cosine (the angle's sign in theirs), and of -x from those of x.
template <class T> void Quadrant(int n, bool negative, T sinTheta, T cosTheta, T& sin, T& cos) {
    switch (n & 3) {
    case 0:
        sin = sinTheta, cos = cosTheta;
        break;
    case 1:
        sin = cosTheta, cos = -sinTheta;
        break;
    case 2:
        sin = -sinTheta, cos = -cosTheta;
        break;
    default:
        sin = -cosTheta, cos = sinTheta;
        break;
    }
    if (negative)
        sin = -sin;
}

// The rounded sine and cosine of x (|x| at least 2^-33, finite) computed
// with words 64-bit words of fraction, or false where an error bound of the
// computation leaves either rounding open (unless forced to round what it
// has).
bool ExactWith(const TParts& p, int words, int bits, bool force, Real& sin, Real& cos) {
    const int n = words, window = words + 2;
    // x * 2/pi modulo 4, as in the fast path, in units of 2^(2 - 64 * window);
    // the window's tail is worth less than 2^(66 - 64 * window).
    const int s = p.Exponent - 16383 - 63;
    u64 g[MostWords + 2], y[MostWords + 3];
    TwoOverPiWindow(s >= 2 ? s - 1 : 1, g, window);
    u64 carry = 0;
    for (int i = 0; i < window; ++i) {
        const u128 t = u128(p.Significand) * g[window - 1 - i] + carry;
        y[i] = u64(t);
        carry = u64(t >> 64);
    }
    y[window] = carry;
    if (s < 2) {
        const int shift = 2 - s, w = shift / 64, r = shift % 64;
        for (int i = 0; i < window; ++i)
            y[i] = r ? (WordOf(y, window + 1, i + w) >> r) |
                           (WordOf(y, window + 1, i + w + 1) << (64 - r))
                     : WordOf(y, window + 1, i + w);
    }
    // N quarter turns and the rest f, taken to [0, 1/2] quarter turns with
    // the angle's sign turned where it was more than a half.
    int quarter = int(y[window - 1] >> 62);
    y[window - 1] &= ~(u64(3) << 62);
    const bool turned = (y[window - 1] >> 61) & 1;
    if (turned) {
        ++quarter;
        for (int i = 0; i < window; ++i)
            y[i] = ~y[i];
        AddSmall(y, window, 1);
        y[window - 1] &= ~(u64(3) << 62);
    }
    // f in units of 2^(-64 * words): the bits from 126 up.
    u64 theta[MostWords + 1] = {}, h[MostWords] = {}, product[MostWords] = {};
    for (int i = 0; i < n; ++i)
        theta[i] = (y[i + 1] >> 62) | (y[i + 2] << 2);
    // theta = f * pi/2 = f + f * (pi/2 - 1), below pi/4.
    for (int i = 0; i < n; ++i)
        h[i] = HalfPiFractionBits[n - 1 - i];
    MultiplyFractions(theta, h, n, product);
    Add(theta, product, n);
    u64 square[MostWords], term[MostWords], sinTheta[MostWords + 1], oneLessCos[MostWords + 1];
    MultiplyFractions(theta, theta, n, square);
    // The series of sin theta and of 1 - cos theta; each term is at most a
    // unit or two off, on top of what theta's error makes of it.
    int terms = 0;
    std::memcpy(sinTheta, theta, sizeof(u64) * std::size_t(n));
    std::memcpy(term, theta, sizeof(u64) * std::size_t(n));
    for (u64 k = 2;; k += 2, ++terms) {
        MultiplyFractions(term, square, n, product);
        std::memcpy(term, product, sizeof(u64) * std::size_t(n));
        if (!DivideSmall(term, n, k * (k + 1)))
            break;
        (k / 2) % 2 ? Subtract(sinTheta, term, n) : Add(sinTheta, term, n);
    }
    std::memcpy(oneLessCos, square, sizeof(u64) * std::size_t(n));
    DivideSmall(oneLessCos, n, 2);
    std::memcpy(term, oneLessCos, sizeof(u64) * std::size_t(n));
    for (u64 k = 3;; k += 2, ++terms) {
        MultiplyFractions(term, square, n, product);
        std::memcpy(term, product, sizeof(u64) * std::size_t(n));
        if (!DivideSmall(term, n, k * (k + 1)))
            break;
        (k / 2) % 2 ? Subtract(oneLessCos, term, n) : Add(oneLessCos, term, n);
    }
    // theta is off by less than 6 units, which moves either function by no
    // more; each term by 3 at most.
    const u64 error = force ? 0 : 16 + 4 * u64(terms);
    sinTheta[n] = 0;
    oneLessCos[n] = 0;
    u64 cosTheta[MostWords + 1] = {};
    cosTheta[n] = 1;
    Subtract(cosTheta, oneLessCos, n + 1);
    TRounded rounded[2];
    const u64* values[2] = {sinTheta, cosTheta};
    for (int v = 0; v < 2; ++v) {
        u64 low[MostWords + 1], high[MostWords + 1];
        std::memcpy(low, values[v], sizeof(u64) * std::size_t(n + 1));
        std::memcpy(high, values[v], sizeof(u64) * std::size_t(n + 1));
        SubtractSmall(low, n + 1, error);
        AddSmall(high, n + 1, error);
        // Zero or below within the error: no sure rounding.
        if (low[n] >> 63 || !AnyBelow(low, n + 1, 64 * (n + 1)))
            return false;
        const TRounded a = RoundWords(low, n + 1, n, bits), b = RoundWords(high, n + 1, n, bits);
        if (!(a == b))
            return false;
        rounded[v] = a;
    }
    Quadrant(quarter, p.Negative, Compose(rounded[0], turned, bits),
             Compose(rounded[1], false, bits), sin, cos);
    return true;
}

} // namespace

namespace sincospaths {

bool Fast(Real x, int bits, Real& sin, Real& cos) {
    const TParts p = Split(x);
    if (Shortcut(p, x, sin, cos))
        return true;
    // x * 2/pi modulo 4 as y2:y1 * 2^-126 (less its lowest word), from a 192-bit window of 2/pi
    // that starts where the bits of higher weight make multiples of 4.
    const int s = p.Exponent - 16383 - 63;
    u64 g[3];
    TwoOverPiWindow(s >= 2 ? s - 1 : 1, g, 3);
    const u128 p2 = u128(p.Significand) * g[2], p1 = u128(p.Significand) * g[1],
               p0 = u128(p.Significand) * g[0];
    const u128 sum1 = (p2 >> 64) + u64(p1);
    u64 y1 = u64(sum1);
    const u128 sum2 = (sum1 >> 64) + (p1 >> 64) + u64(p0);
    u64 y2 = u64(sum2), y3 = u64((sum2 >> 64) + (p0 >> 64));
    if (s < 2) {
        // Below 2^66 the window starts at the first bit, and the product is
        // worth 2^(2 - s) units.
        const int shift = 2 - s;
        if (shift >= 64)
            y1 = y2, y2 = y3, y3 = 0;
        if (const int r = shift % 64) {
            y1 = (y1 >> r) | (y2 << (64 - r));
            y2 = (y2 >> r) | (y3 << (64 - r));
        }
    }
    // The nearest multiple of a 64th of a quarter turn, N quarter turns and k
    // 64ths, and the rest t in [-1/128, 1/128] quarter turns in units of
    // 2^-126. The window's tail is worth less than a unit and the bits cut
    // off less than another.
    u128 z = (u128(y2) << 64) | y1;
    z += u128(1) << 119;
    const int quarter = int(z >> 126), k = int(z >> 120) & 63;
    const TFix t = TFix(z & ((u128(1) << 120) - 1)) - (TFix(1) << 119);
    // The angle past k 64ths, below pi/256, in units of 2^-124 as all that
    // follows; off by less than 2 units.
    const TFix tau = MulFix<126>(t, HalfPiFix), u = MulFix<124>(tau, tau);
    // Series to the terms below 2^-134 for |tau| <= pi/256.
    constexpr TFix s3 = Coefficient(3), s5 = Coefficient(5), s7 = Coefficient(7),
                   s9 = Coefficient(9), s11 = Coefficient(11), s13 = Coefficient(13);
    constexpr TFix c2 = Coefficient(2), c4 = Coefficient(4), c6 = Coefficient(6),
                   c8 = Coefficient(8), c10 = Coefficient(10), c12 = Coefficient(12),
                   c14 = Coefficient(14);
    const TFix ps =
        s3 +
        MulFix<124>(
            u, s5 + MulFix<124>(
                        u, s7 + MulFix<124>(u, s9 + MulFix<124>(u, s11 + MulFix<124>(u, s13)))));
    const TFix pc =
        c2 +
        MulFix<124>(
            u,
            c4 + MulFix<124>(
                     u, c6 + MulFix<124>(
                                 u, c8 + MulFix<124>(
                                             u, c10 + MulFix<124>(u, c12 + MulFix<124>(u, c14))))));
    const TFix sinTau = tau + MulFix<124>(MulFix<124>(tau, u), ps);
    const TFix cosTau = One + MulFix<124>(u, pc);
    // Turned by k 64ths. Counted in units: 2 from tau, 2 from each series
    // with its coefficients, 1 from each table entry and 2 from the four
    // products: below 10, and taken as 16.
    const TFix sinTheta = MulFix<124>(SinTable[k], cosTau) + MulFix<124>(CosTable[k], sinTau);
    const TFix cosTheta = MulFix<124>(CosTable[k], cosTau) - MulFix<124>(SinTable[k], sinTau);
    constexpr TFix Error = 16;
    TFix sn, cs;
    Quadrant(quarter, p.Negative, sinTheta, cosTheta, sn, cs);
    return RoundFixSure(sn, Error, bits, sin) && RoundFixSure(cs, Error, bits, cos);
}

void Exact(Real x, int bits, Real& sin, Real& cos) {
    const TParts p = Split(x);
    if (Shortcut(p, x, sin, cos))
        return;
    for (int words = 4; words < MostWords; words *= 2) {
        if (ExactWith(p, words, bits, false, sin, cos))
            return;
    }
    // No argument needs this many bits; the last precision's answer if it did.
    if (!ExactWith(p, MostWords, bits, false, sin, cos))
        ExactWith(p, MostWords, bits, true, sin, cos);
}

} // namespace sincospaths

void ExtendedSinCos(Real x, Real& sin, Real& cos) {
    if (!sincospaths::Fast(x, 64, sin, cos))
        sincospaths::Exact(x, 64, sin, cos);
}

Real ExtendedSin(Real x) {
    Real s, c;
    ExtendedSinCos(x, s, c);
    return s;
}

Real ExtendedCos(Real x) {
    Real s, c;
    ExtendedSinCos(x, s, c);
    return c;
}

void DoubleSinCos(double x, double& sin, double& cos) {
    Real s, c;
    if (!sincospaths::Fast(x, 53, s, c))
        sincospaths::Exact(x, 53, s, c);
    sin = double(s);
    cos = double(c);
}

double DoubleSin(double x) {
    double s, c;
    DoubleSinCos(x, s, c);
    return s;
}

double DoubleCos(double x) {
    double s, c;
    DoubleSinCos(x, s, c);
    return c;
}

} // namespace vellimor
