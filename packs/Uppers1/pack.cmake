scuffler_pack(Uppers1 pk1)
