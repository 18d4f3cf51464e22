scuffler_pack(Lowers2 pk2)
