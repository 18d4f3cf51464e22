scuffler_pack(Uppers2 pk1)
